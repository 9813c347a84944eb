<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>AboutBox</name>
    <message>
        <source>not available</source>
        <translation>non disponible</translation>
    </message>
    <message>
        <source>Image processing library: %1</source>
        <translation>Bibliothèque de traitement d&apos;image : %1</translation>
    </message>
    <message>
        <source>About</source>
        <translation>À propos</translation>
    </message>
</context>
<context>
    <name>CCameraPreview</name>
    <message>
        <source>Finding device...</source>
        <translation>Recherche de l&apos;appareil...</translation>
    </message>
    <message>
        <source>Opening Device...</source>
        <translation>Ouverture de l&apos;appareil...</translation>
    </message>
    <message>
        <source>The camera was disconnected.
The picture comes back when it is connected again.</source>
        <translation>La caméra a été déconnectée.
L&apos;image revient dès qu&apos;elle est reconnectée.</translation>
    </message>
</context>
<context>
    <name>CPreConfigBar</name>
    <message>
        <source>Doc</source>
        <translation>Document</translation>
    </message>
    <message>
        <source>Id Card</source>
        <translation>Carte ID</translation>
    </message>
    <message>
        <source>Sheet</source>
        <translation>Feuille</translation>
    </message>
    <message>
        <source>Book</source>
        <translation>Livre</translation>
    </message>
    <message>
        <source>Original</source>
        <translation>Original</translation>
    </message>
    <message>
        <source>Auto Cutting</source>
        <translation>Recadrage</translation>
    </message>
    <message>
        <source>Optimization</source>
        <translation>Optimisé</translation>
    </message>
    <message>
        <source>Gray</source>
        <translation>Gris</translation>
    </message>
    <message>
        <source>Save Directly</source>
        <translation>Enreg. direct</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Positive</source>
        <translation>Recto</translation>
    </message>
    <message>
        <source>Negtive</source>
        <translation>Verso</translation>
    </message>
    <message>
        <source>Person</source>
        <translation>Portrait</translation>
    </message>
    <message>
        <source>Selected image rotates 180</source>
        <translation>Tourner l&apos;image sélectionnée de 180°</translation>
    </message>
    <message>
        <source>Exchange</source>
        <translation>Échanger</translation>
    </message>
    <message>
        <source>Automatic identification of ID</source>
        <translation>Détection auto. de la carte</translation>
    </message>
    <message>
        <source>Matches</source>
        <translation>Comparaison</translation>
    </message>
    <message>
        <source>Save with portrait</source>
        <translation>Enreg. avec portrait</translation>
    </message>
    <message>
        <source>Identity card automatically corrects</source>
        <translation>Correction auto. de la carte</translation>
    </message>
    <message>
        <source>Merge</source>
        <translation>Fusionner</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Aperçu</translation>
    </message>
    <message>
        <source>Name the QR code content</source>
        <translation>Nommer selon le QR code</translation>
    </message>
    <message>
        <source>Automatically record QR code content</source>
        <translation>Relever le QR code auto.</translation>
    </message>
    <message>
        <source>QR code.. ...</source>
        <translation>QR code.. ...</translation>
    </message>
    <message>
        <source>SaveDirectly</source>
        <translation>Enreg. direct</translation>
    </message>
    <message>
        <source>Pre Page</source>
        <translation>Page gauche</translation>
    </message>
    <message>
        <source>Next Page</source>
        <translation>Page droite</translation>
    </message>
    <message>
        <source>Automatic flattening</source>
        <translation>Aplanir auto.</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Couleur</translation>
    </message>
    <message>
        <source>Merge left and right pages</source>
        <translation>Fusionner les pages</translation>
    </message>
    <message>
        <source>Save directly</source>
        <translation>Enreg. direct</translation>
    </message>
    <message>
        <source>Auto capture</source>
        <translation>Capture automatique</translation>
    </message>
</context>
<context>
    <name>CViceCamPreview</name>
    <message>
        <source>Open...</source>
        <translation>Ouverture...</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>Chargement...</translation>
    </message>
    <message>
        <source>error 01</source>
        <translation>erreur 01</translation>
    </message>
    <message>
        <source>error 02</source>
        <translation>erreur 02</translation>
    </message>
    <message>
        <source>error 04</source>
        <translation>erreur 04</translation>
    </message>
    <message>
        <source>ERROR 05</source>
        <translation>ERREUR 05</translation>
    </message>
    <message>
        <source>No Available Device</source>
        <translation>Aucun appareil disponible</translation>
    </message>
    <message>
        <source>No Available Resolution!</source>
        <translation>Aucune résolution disponible !</translation>
    </message>
    <message>
        <source>Failure to start preview</source>
        <translation>Impossible de démarrer l&apos;aperçu</translation>
    </message>
    <message>
        <source>Main camera error</source>
        <translation>Erreur de la caméra principale</translation>
    </message>
    <message>
        <source>Main Camera is not running</source>
        <translation>La caméra principale n&apos;est pas active</translation>
    </message>
    <message>
        <source>error</source>
        <translation>erreur</translation>
    </message>
    <message>
        <source>No face</source>
        <translation>Aucun visage</translation>
    </message>
    <message>
        <source>Result:</source>
        <translation>Résultat :</translation>
    </message>
</context>
<context>
    <name>Dialog_ImagesOutPut</name>
    <message>
        <source>导出PDF</source>
        <translation>Exporter en PDF</translation>
    </message>
    <message>
        <source>导出Word</source>
        <translation>Exporter en Word</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>请添加需要导出的图片:</source>
        <translation>Ajoutez les images à exporter :</translation>
    </message>
    <message>
        <source>添加需要导出的图片</source>
        <translation>Ajouter des images à exporter</translation>
    </message>
    <message>
        <source>从列表中删除指定图片</source>
        <translation>Retirer les images sélectionnées de la liste</translation>
    </message>
    <message>
        <source>上移位置</source>
        <translation>Monter</translation>
    </message>
    <message>
        <source>下移位置</source>
        <translation>Descendre</translation>
    </message>
    <message>
        <source>清空列表</source>
        <translation>Vider la liste</translation>
    </message>
    <message>
        <source>右转图片</source>
        <translation>Tourner l&apos;image à droite</translation>
    </message>
    <message>
        <source>当前文档生成的路径</source>
        <translation>Dossier du document généré</translation>
    </message>
    <message>
        <source>改变文件夹</source>
        <translation>Changer de dossier</translation>
    </message>
    <message>
        <source>将导出的文件保存在其它的位置</source>
        <translation>Enregistrer le fichier exporté ailleurs</translation>
    </message>
    <message>
        <source>一键生成</source>
        <translation>Générer</translation>
    </message>
    <message>
        <source>Out put to PDF</source>
        <translation>Exporter en PDF</translation>
    </message>
    <message>
        <source>Output to Word</source>
        <translation>Exporter en Word</translation>
    </message>
    <message>
        <source>文件已存在, 改用: %1</source>
        <translation>Le fichier existe déjà, utilisation de : %1</translation>
    </message>
    <message>
        <source>正在生成...</source>
        <translation>Génération...</translation>
    </message>
    <message>
        <source>已生成: %1</source>
        <translation>Généré : %1</translation>
    </message>
    <message>
        <source>生成失败</source>
        <translation>Échec de la génération</translation>
    </message>
</context>
<context>
    <name>Dialog_Navigate</name>
    <message>
        <source>Dialog</source>
        <translation>Dialogue</translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation>Texte</translation>
    </message>
</context>
<context>
    <name>HelpLine</name>
    <message>
        <source>Dismiss this message</source>
        <translation>Fermer ce message</translation>
    </message>
    <message>
        <source>Click Open Help Center for more information...</source>
        <translation>Ouvrez le centre d&apos;aide pour en savoir plus...</translation>
    </message>
</context>
<context>
    <name>HelpTip</name>
    <message>
        <source>Pay attention to light to avoid excessive light or too dark light</source>
        <translation>Attention à l&apos;éclairage : ni trop fort ni trop faible</translation>
    </message>
    <message>
        <source>When scanning a document, place the document within the camera&apos;s shooting range.</source>
        <translation>Pour numériser un document, placez-le dans le champ de la caméra.</translation>
    </message>
    <message>
        <source>Place the document within the camera&apos;s shooting range</source>
        <translation>Placez le document dans le champ de la caméra</translation>
    </message>
    <message>
        <source>If you cannot find the target area, you can manually adjust the screen brightness</source>
        <translation>Si la zone cible n&apos;est pas détectée, réglez la luminosité manuellement</translation>
    </message>
    <message>
        <source>The software can choose the scanning mode, according to the actual needs and the actual effect selection mode</source>
        <translation>Choisissez le mode de numérisation selon le besoin et le résultat obtenu</translation>
    </message>
    <message>
        <source>Click the scan button in the lower right corner of the software to complete the scan operation</source>
        <translation>Cliquez sur le bouton de capture en bas à droite pour numériser</translation>
    </message>
    <message>
        <source>The right side of the software can directly view the scanned image</source>
        <translation>Les images numérisées s&apos;affichent à droite</translation>
    </message>
    <message>
        <source>When scanning books, please open the books naturally to avoid artificial folds</source>
        <translation>Ouvrez le livre naturellement, sans le plier</translation>
    </message>
    <message>
        <source>After the target area is stable, click the scan button</source>
        <translation>Quand l&apos;image est stable, cliquez sur le bouton de capture</translation>
    </message>
    <message>
        <source>After the scan is completed, you can manually rotate the image according to the actual needs and processing results</source>
        <translation>Après la numérisation, vous pouvez tourner l&apos;image manuellement si nécessaire</translation>
    </message>
    <message>
        <source>After the scan is completed, it can be saved independently, or it can be saved to A4 size paper for easy printing.</source>
        <translation>Après la numérisation, enregistrez la carte seule ou sur une page A4 prête à imprimer.</translation>
    </message>
    <message>
        <source>If there is a qr code in the document, the software will automatically identify the qr code.</source>
        <translation>Un QR code présent dans le document est reconnu automatiquement.</translation>
    </message>
    <message>
        <source>Please remove the glasses when shooting.</source>
        <translation>Retirez vos lunettes pour la prise de vue.</translation>
    </message>
    <message>
        <source>Face straight to attached camera.</source>
        <translation>Regardez la caméra secondaire de face.</translation>
    </message>
    <message>
        <source>The contrast values are displayed in real time under the software.</source>
        <translation>Le résultat de la comparaison s&apos;affiche en temps réel.</translation>
    </message>
    <message>
        <source>Please check whether the computer is connected to the equipment properly.</source>
        <translation>Vérifiez que l&apos;appareil est bien raccordé à l&apos;ordinateur.</translation>
    </message>
    <message>
        <source>Check whether the device exists in the computer device manager -&gt; image device.</source>
        <translation>Vérifiez que l&apos;appareil apparaît dans la liste des périphériques d&apos;image.</translation>
    </message>
    <message>
        <source>Check to see if there is any third-party software that takes up the camera.</source>
        <translation>Vérifiez qu&apos;aucun autre logiciel n&apos;utilise la caméra.</translation>
    </message>
    <message>
        <source>If you still can&apos;t handle it, please contact the manufacturer</source>
        <translation>Si le problème persiste, contactez le fabricant</translation>
    </message>
    <message>
        <source>Pictures in the list bar can be exported to PDF,WORD and other formats.</source>
        <translation>Les images de la liste peuvent être exportées en PDF, Word et autres formats.</translation>
    </message>
</context>
<context>
    <name>ImageList</name>
    <message>
        <source>Select All</source>
        <translation>Tout cocher</translation>
    </message>
    <message>
        <source>UnSelect</source>
        <translation>Décocher</translation>
    </message>
    <message>
        <source>Delect Selectd Items</source>
        <translation>Supprimer la sélection</translation>
    </message>
    <message>
        <source>Output to Pdf</source>
        <translation>Export PDF</translation>
    </message>
    <message>
        <source>Output to Word</source>
        <translation>Export Word</translation>
    </message>
    <message>
        <source>OCR</source>
        <translation>OCR</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Imprimer</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copier</translation>
    </message>
</context>
<context>
    <name>ImageSettings</name>
    <message>
        <source>Select Image File</source>
        <translation>Choisir un fichier image</translation>
    </message>
    <message>
        <source>Select Directory</source>
        <translation>Choisir un dossier</translation>
    </message>
    <message>
        <source>The name prefix cannot contain &quot;/&quot;, &quot;\&quot; or &quot;..&quot;: file names must stay in the output folder.</source>
        <translation>Le préfixe ne peut pas contenir « / », « \ » ni « .. » : les fichiers doivent rester dans le dossier de sortie.</translation>
    </message>
    <message>
        <source>Images cannot be saved in %1: choose a folder you may write into.</source>
        <translation>Impossible d&apos;enregistrer des images dans %1 : choisissez un dossier où vous pouvez écrire.</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Tolvan Kestrava</source>
        <translation>Tolvan Kestrava</translation>
    </message>
    <message>
        <source>Take a photo (Space)</source>
        <translation>Capturer (Espace)</translation>
    </message>
    <message>
        <source>Turn the document view left</source>
        <translation>Tourner la vue du document à gauche</translation>
    </message>
    <message>
        <source>Turn the document view right</source>
        <translation>Tourner la vue du document à droite</translation>
    </message>
    <message>
        <source>Stop timed capture</source>
        <translation>Arrêter la capture minutée</translation>
    </message>
    <message>
        <source>Notice</source>
        <translation>Avis</translation>
    </message>
    <message>
        <source>Unable to load camera related components. Please close this software.</source>
        <translation>Impossible de charger les composants de la caméra. Veuillez fermer le logiciel.</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Ouvrir</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>These images could not be prepared for text recognition:
%1</source>
        <translation>Ces images n&apos;ont pas pu être préparées pour la reconnaissance de texte :
%1</translation>
    </message>
    <message>
        <source>The text recognition program could not be started:
%1</source>
        <translation>Le programme de reconnaissance de texte n&apos;a pas pu démarrer :
%1</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>Can not load ZELK_CamCtl.dll!</source>
        <translation>Impossible de charger ZELK_CamCtl.dll !</translation>
    </message>
    <message>
        <source>Failure to initialize library</source>
        <translation>Impossible d&apos;initialiser la bibliothèque</translation>
    </message>
    <message>
        <source>Can not find vice camera</source>
        <translation>Caméra secondaire introuvable</translation>
    </message>
    <message>
        <source>Failure to start preview</source>
        <translation>Impossible de démarrer l&apos;aperçu</translation>
    </message>
    <message>
        <source>The camera &quot;%1&quot; was disconnected.</source>
        <translation>La caméra « %1 » a été déconnectée.</translation>
    </message>
    <message>
        <source>Could not save %1</source>
        <translation>Impossible d&apos;enregistrer %1</translation>
    </message>
    <message>
        <source>The output folder %1 cannot be used</source>
        <translation>Le dossier de sortie %1 est inutilisable</translation>
    </message>
    <message>
        <source>The settings file held no settings and is kept as %1</source>
        <translation>Le fichier de réglages ne contenait aucun réglage ; il est conservé sous %1</translation>
    </message>
    <message>
        <source>the defaults are used</source>
        <translation>les réglages par défaut sont utilisés</translation>
    </message>
    <message>
        <source>Unsaved results</source>
        <translation>Résultats non enregistrés</translation>
    </message>
    <message>
        <source>The results on the tiles have not been saved. Quit and give them up?</source>
        <translation>Les résultats des vignettes n’ont pas été enregistrés. Quitter et les abandonner ?</translation>
    </message>
    <message>
        <source>Saving...</source>
        <translation>Enregistrement...</translation>
    </message>
    <message>
        <source>Saved %1</source>
        <translation>%1 enregistré</translation>
    </message>
    <message numerus="yes">
        <source>Copied %n file(s)</source>
        <translation>
            <numerusform>%n fichier copié</numerusform>
            <numerusform>%n fichiers copiés</numerusform>
        </translation>
    </message>
    <message>
        <source>Could not print %1</source>
        <translation>Impossible d’imprimer sur %1</translation>
    </message>
    <message>
        <source>the printer did not start</source>
        <translation>l’imprimante n’a pas démarré</translation>
    </message>
    <message numerus="yes">
        <source>Sent %n page(s) to the printer</source>
        <translation>
            <numerusform>%n page envoyée à l’imprimante</numerusform>
            <numerusform>%n pages envoyées à l’imprimante</numerusform>
        </translation>
    </message>
    <message>
        <source>Auto capture: waiting for a page</source>
        <translation>Capture automatique : en attente d’une page</translation>
    </message>
    <message>
        <source>Auto capture: hold still (%1 %)</source>
        <translation>Capture automatique : ne bougez plus (%1 %)</translation>
    </message>
    <message>
        <source>Auto capture: taken, turn the page</source>
        <translation>Capture automatique : prise, tournez la page</translation>
    </message>
</context>
<context>
    <name>SettingsZone</name>
    <message>
        <source>Camera</source>
        <translation>Caméra</translation>
    </message>
    <message>
        <source>Img Set</source>
        <translation>Image</translation>
    </message>
    <message>
        <source>Image list</source>
        <translation>Liste</translation>
    </message>
    <message>
        <source>Devices:</source>
        <translation>Appareil :</translation>
    </message>
    <message>
        <source>Resolution:</source>
        <translation>Résolution :</translation>
    </message>
    <message>
        <source>Format:</source>
        <translation>Format :</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Ouvrir</translation>
    </message>
    <message>
        <source>Brightness:</source>
        <translation>Luminosité :</translation>
    </message>
    <message>
        <source>Contrast:</source>
        <translation>Contraste :</translation>
    </message>
    <message>
        <source>Saturation:</source>
        <translation>Saturation :</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Réinitialiser</translation>
    </message>
    <message>
        <source>Focus</source>
        <translation>Mise au point</translation>
    </message>
    <message>
        <source>Open Vice Cam</source>
        <translation>Ouvrir caméra 2</translation>
    </message>
    <message>
        <source>Merge Sub Cam</source>
        <translation>Incruster caméra 2</translation>
    </message>
    <message>
        <source>LeftUp</source>
        <translation>Haut gauche</translation>
    </message>
    <message>
        <source>RightUp</source>
        <translation>Haut droite</translation>
    </message>
    <message>
        <source>LeftDown</source>
        <translation>Bas gauche</translation>
    </message>
    <message>
        <source>RightDown</source>
        <translation>Bas droite</translation>
    </message>
    <message>
        <source>Position:</source>
        <translation>Position :</translation>
    </message>
    <message>
        <source>0S</source>
        <translation>0 s</translation>
    </message>
    <message>
        <source>1S</source>
        <translation>1 s</translation>
    </message>
    <message>
        <source>2S</source>
        <translation>2 s</translation>
    </message>
    <message>
        <source>5S</source>
        <translation>5 s</translation>
    </message>
    <message>
        <source>10S</source>
        <translation>10 s</translation>
    </message>
    <message>
        <source>15S</source>
        <translation>15 s</translation>
    </message>
    <message>
        <source>20S</source>
        <translation>20 s</translation>
    </message>
    <message>
        <source>25S</source>
        <translation>25 s</translation>
    </message>
    <message>
        <source>30S</source>
        <translation>30 s</translation>
    </message>
    <message>
        <source>TakePhoto Timer:</source>
        <translation>Retardateur :</translation>
    </message>
    <message>
        <source>.BMP</source>
        <translation>.BMP</translation>
    </message>
    <message>
        <source>.JPG</source>
        <translation>.JPG</translation>
    </message>
    <message>
        <source>.PNG</source>
        <translation>.PNG</translation>
    </message>
    <message>
        <source>.GIF</source>
        <translation>.GIF</translation>
    </message>
    <message>
        <source>.TIF</source>
        <translation>.TIF</translation>
    </message>
    <message>
        <source>Time&amp;Date</source>
        <translation>Date et heure</translation>
    </message>
    <message>
        <source>Index</source>
        <translation>Numéro</translation>
    </message>
    <message>
        <source>TimeDate&amp;Index</source>
        <translation>Date et numéro</translation>
    </message>
    <message>
        <source>IMG</source>
        <translation>IMG</translation>
    </message>
    <message>
        <source>Img Format:</source>
        <translation>Format :</translation>
    </message>
    <message>
        <source>Name rule:</source>
        <translation>Nommage :</translation>
    </message>
    <message>
        <source>Named prefix:</source>
        <translation>Préfixe :</translation>
    </message>
    <message>
        <source>JPG Compress rate:</source>
        <translation>Qualité JPG :</translation>
    </message>
    <message>
        <source>0</source>
        <translation>0°</translation>
    </message>
    <message>
        <source>90</source>
        <translation>90°</translation>
    </message>
    <message>
        <source>180</source>
        <translation>180°</translation>
    </message>
    <message>
        <source>270</source>
        <translation>270°</translation>
    </message>
    <message>
        <source>Default rotation angle in document mode</source>
        <translation>Rotation par défaut en mode document</translation>
    </message>
    <message>
        <source>Img Rotate:</source>
        <translation>Rotation :</translation>
    </message>
    <message>
        <source>Select the watermark type:</source>
        <translation>Type de filigrane :</translation>
    </message>
    <message>
        <source>Date watermark</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Text watermark</source>
        <translation>Texte</translation>
    </message>
    <message>
        <source>Img Watermark</source>
        <translation>Image</translation>
    </message>
    <message>
        <source>No Watermark</source>
        <translation>Aucun</translation>
    </message>
    <message>
        <source>Content:</source>
        <translation>Contenu :</translation>
    </message>
    <message>
        <source>Pleas input watermark content</source>
        <translation>Texte du filigrane</translation>
    </message>
    <message>
        <source>Right&amp;Down</source>
        <translation>Bas droite</translation>
    </message>
    <message>
        <source>Left&amp;Up</source>
        <translation>Haut gauche</translation>
    </message>
    <message>
        <source>Left&amp;Cetner</source>
        <translation>Centre gauche</translation>
    </message>
    <message>
        <source>Left&amp;Down</source>
        <translation>Bas gauche</translation>
    </message>
    <message>
        <source>Center&amp;Up</source>
        <translation>Haut centre</translation>
    </message>
    <message>
        <source>Center</source>
        <translation>Centre</translation>
    </message>
    <message>
        <source>Center&amp;Down</source>
        <translation>Bas centre</translation>
    </message>
    <message>
        <source>Right&amp;Up</source>
        <translation>Haut droite</translation>
    </message>
    <message>
        <source>Right&amp;Center</source>
        <translation>Centre droite</translation>
    </message>
    <message>
        <source>Color:</source>
        <translation>Couleur :</translation>
    </message>
    <message>
        <source>Select Color</source>
        <translation>Choisir la couleur</translation>
    </message>
    <message>
        <source>Opacity:</source>
        <translation>Opacité :</translation>
    </message>
    <message>
        <source>Size:</source>
        <translation>Taille :</translation>
    </message>
    <message>
        <source>Picture:</source>
        <translation>Image :</translation>
    </message>
    <message>
        <source>Choose</source>
        <translation>Choisir</translation>
    </message>
    <message>
        <source>Text Size:</source>
        <translation>Taille :</translation>
    </message>
    <message>
        <source>Img Path:</source>
        <translation>Dossier :</translation>
    </message>
    <message>
        <source>Open folder</source>
        <translation>Ouvrir le dossier</translation>
    </message>
    <message>
        <source>Change folder</source>
        <translation>Changer de dossier</translation>
    </message>
</context>
<context>
    <name>TitleBar</name>
    <message>
        <source>Language</source>
        <translation>Langue</translation>
    </message>
    <message>
        <source>About</source>
        <translation>À propos</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Réduire</translation>
    </message>
    <message>
        <source>Maximize</source>
        <translation>Agrandir</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Restaurer</translation>
    </message>
</context>
</TS>
