<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it_IT">
<context>
    <name>AboutBox</name>
    <message>
        <source>not available</source>
        <translation>non disponibile</translation>
    </message>
    <message>
        <source>Image processing library: %1</source>
        <translation>Libreria di elaborazione immagini: %1</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Informazioni</translation>
    </message>
</context>
<context>
    <name>CCameraPreview</name>
    <message>
        <source>Finding device...</source>
        <translation>Ricerca dispositivo...</translation>
    </message>
    <message>
        <source>Opening Device...</source>
        <translation>Apertura dispositivo...</translation>
    </message>
    <message>
        <source>The camera was disconnected.
The picture comes back when it is connected again.</source>
        <translation>La fotocamera è stata scollegata.
L&apos;immagine torna quando viene ricollegata.</translation>
    </message>
</context>
<context>
    <name>CPreConfigBar</name>
    <message>
        <source>Doc</source>
        <translation>Documento</translation>
    </message>
    <message>
        <source>Id Card</source>
        <translation>Carta ID</translation>
    </message>
    <message>
        <source>Sheet</source>
        <translation>Foglio</translation>
    </message>
    <message>
        <source>Book</source>
        <translation>Libro</translation>
    </message>
    <message>
        <source>Original</source>
        <translation>Originale</translation>
    </message>
    <message>
        <source>Auto Cutting</source>
        <translation>Ritaglio</translation>
    </message>
    <message>
        <source>Optimization</source>
        <translation>Ottimizza</translation>
    </message>
    <message>
        <source>Gray</source>
        <translation>Grigio</translation>
    </message>
    <message>
        <source>Save Directly</source>
        <translation>Salva diretto</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Salva</translation>
    </message>
    <message>
        <source>Positive</source>
        <translation>Fronte</translation>
    </message>
    <message>
        <source>Negtive</source>
        <translation>Retro</translation>
    </message>
    <message>
        <source>Person</source>
        <translation>Ritratto</translation>
    </message>
    <message>
        <source>Selected image rotates 180</source>
        <translation>Ruota di 180° l&apos;immagine selezionata</translation>
    </message>
    <message>
        <source>Exchange</source>
        <translation>Scambia</translation>
    </message>
    <message>
        <source>Automatic identification of ID</source>
        <translation>Riconoscimento automatico ID</translation>
    </message>
    <message>
        <source>Matches</source>
        <translation>Confronto</translation>
    </message>
    <message>
        <source>Save with portrait</source>
        <translation>Salva con ritratto</translation>
    </message>
    <message>
        <source>Identity card automatically corrects</source>
        <translation>Correzione automatica ID</translation>
    </message>
    <message>
        <source>Merge</source>
        <translation>Unisci</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Anteprima</translation>
    </message>
    <message>
        <source>Name the QR code content</source>
        <translation>Nomina dal codice QR</translation>
    </message>
    <message>
        <source>Automatically record QR code content</source>
        <translation>Registra codice QR</translation>
    </message>
    <message>
        <source>QR code.. ...</source>
        <translation>Codice QR.. ...</translation>
    </message>
    <message>
        <source>SaveDirectly</source>
        <translation>Salva diretto</translation>
    </message>
    <message>
        <source>Pre Page</source>
        <translation>Pag. sinistra</translation>
    </message>
    <message>
        <source>Next Page</source>
        <translation>Pag. destra</translation>
    </message>
    <message>
        <source>Automatic flattening</source>
        <translation>Appiattimento auto</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Colore</translation>
    </message>
    <message>
        <source>Merge left and right pages</source>
        <translation>Unisci le pagine</translation>
    </message>
    <message>
        <source>Save directly</source>
        <translation>Salva diretto</translation>
    </message>
    <message>
        <source>Auto capture</source>
        <translation>Acquisizione automatica</translation>
    </message>
</context>
<context>
    <name>CViceCamPreview</name>
    <message>
        <source>Open...</source>
        <translation>Apertura...</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>Caricamento...</translation>
    </message>
    <message>
        <source>error 01</source>
        <translation>errore 01</translation>
    </message>
    <message>
        <source>error 02</source>
        <translation>errore 02</translation>
    </message>
    <message>
        <source>error 04</source>
        <translation>errore 04</translation>
    </message>
    <message>
        <source>ERROR 05</source>
        <translation>ERRORE 05</translation>
    </message>
    <message>
        <source>No Available Device</source>
        <translation>Nessun dispositivo disponibile</translation>
    </message>
    <message>
        <source>No Available Resolution!</source>
        <translation>Nessuna risoluzione disponibile!</translation>
    </message>
    <message>
        <source>Failure to start preview</source>
        <translation>Impossibile avviare l&apos;anteprima</translation>
    </message>
    <message>
        <source>Main camera error</source>
        <translation>Errore della fotocamera principale</translation>
    </message>
    <message>
        <source>Main Camera is not running</source>
        <translation>La fotocamera principale non è attiva</translation>
    </message>
    <message>
        <source>error</source>
        <translation>errore</translation>
    </message>
    <message>
        <source>No face</source>
        <translation>Nessun volto</translation>
    </message>
    <message>
        <source>Result:</source>
        <translation>Risultato:</translation>
    </message>
</context>
<context>
    <name>Dialog_ImagesOutPut</name>
    <message>
        <source>导出PDF</source>
        <translation>Esporta PDF</translation>
    </message>
    <message>
        <source>导出Word</source>
        <translation>Esporta Word</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Chiudi</translation>
    </message>
    <message>
        <source>请添加需要导出的图片:</source>
        <translation>Aggiungere le immagini da esportare:</translation>
    </message>
    <message>
        <source>添加需要导出的图片</source>
        <translation>Aggiungi immagini da esportare</translation>
    </message>
    <message>
        <source>从列表中删除指定图片</source>
        <translation>Rimuovi dall&apos;elenco le immagini selezionate</translation>
    </message>
    <message>
        <source>上移位置</source>
        <translation>Sposta su</translation>
    </message>
    <message>
        <source>下移位置</source>
        <translation>Sposta giù</translation>
    </message>
    <message>
        <source>清空列表</source>
        <translation>Svuota elenco</translation>
    </message>
    <message>
        <source>右转图片</source>
        <translation>Ruota l&apos;immagine a destra</translation>
    </message>
    <message>
        <source>当前文档生成的路径</source>
        <translation>Percorso del documento generato</translation>
    </message>
    <message>
        <source>改变文件夹</source>
        <translation>Cambia cartella</translation>
    </message>
    <message>
        <source>将导出的文件保存在其它的位置</source>
        <translation>Salva il file esportato in un&apos;altra posizione</translation>
    </message>
    <message>
        <source>一键生成</source>
        <translation>Genera</translation>
    </message>
    <message>
        <source>Out put to PDF</source>
        <translation>Esporta in PDF</translation>
    </message>
    <message>
        <source>Output to Word</source>
        <translation>Esporta in Word</translation>
    </message>
    <message>
        <source>文件已存在, 改用: %1</source>
        <translation>Il file esiste già, si usa: %1</translation>
    </message>
    <message>
        <source>正在生成...</source>
        <translation>Generazione...</translation>
    </message>
    <message>
        <source>已生成: %1</source>
        <translation>Generato: %1</translation>
    </message>
    <message>
        <source>生成失败</source>
        <translation>Generazione non riuscita</translation>
    </message>
</context>
<context>
    <name>Dialog_Navigate</name>
    <message>
        <source>Dialog</source>
        <translation>Finestra</translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation>Testo</translation>
    </message>
</context>
<context>
    <name>HelpLine</name>
    <message>
        <source>Dismiss this message</source>
        <translation>Chiudi questo messaggio</translation>
    </message>
    <message>
        <source>Click Open Help Center for more information...</source>
        <translation>Apri il centro assistenza per maggiori informazioni...</translation>
    </message>
</context>
<context>
    <name>HelpTip</name>
    <message>
        <source>Pay attention to light to avoid excessive light or too dark light</source>
        <translation>Attenzione alla luce: né troppo forte né troppo debole</translation>
    </message>
    <message>
        <source>When scanning a document, place the document within the camera&apos;s shooting range.</source>
        <translation>Per acquisire un documento, posizionarlo nel campo della fotocamera.</translation>
    </message>
    <message>
        <source>Place the document within the camera&apos;s shooting range</source>
        <translation>Posizionare il documento nel campo della fotocamera</translation>
    </message>
    <message>
        <source>If you cannot find the target area, you can manually adjust the screen brightness</source>
        <translation>Se l&apos;area non viene trovata, regolare manualmente la luminosità</translation>
    </message>
    <message>
        <source>The software can choose the scanning mode, according to the actual needs and the actual effect selection mode</source>
        <translation>Scegliere la modalità di acquisizione in base alle esigenze e al risultato</translation>
    </message>
    <message>
        <source>Click the scan button in the lower right corner of the software to complete the scan operation</source>
        <translation>Fare clic sul pulsante di scatto in basso a destra per acquisire</translation>
    </message>
    <message>
        <source>The right side of the software can directly view the scanned image</source>
        <translation>Le immagini acquisite sono visibili a destra</translation>
    </message>
    <message>
        <source>When scanning books, please open the books naturally to avoid artificial folds</source>
        <translation>Aprire il libro in modo naturale, senza piegarlo</translation>
    </message>
    <message>
        <source>After the target area is stable, click the scan button</source>
        <translation>Quando l&apos;immagine è stabile, premere il pulsante di scatto</translation>
    </message>
    <message>
        <source>After the scan is completed, you can manually rotate the image according to the actual needs and processing results</source>
        <translation>Dopo l&apos;acquisizione è possibile ruotare l&apos;immagine a mano se necessario</translation>
    </message>
    <message>
        <source>After the scan is completed, it can be saved independently, or it can be saved to A4 size paper for easy printing.</source>
        <translation>Dopo l&apos;acquisizione si può salvare da sola o su una pagina A4 pronta per la stampa.</translation>
    </message>
    <message>
        <source>If there is a qr code in the document, the software will automatically identify the qr code.</source>
        <translation>Un codice QR nel documento viene riconosciuto automaticamente.</translation>
    </message>
    <message>
        <source>Please remove the glasses when shooting.</source>
        <translation>Togliere gli occhiali per lo scatto.</translation>
    </message>
    <message>
        <source>Face straight to attached camera.</source>
        <translation>Guardare di fronte la fotocamera secondaria.</translation>
    </message>
    <message>
        <source>The contrast values are displayed in real time under the software.</source>
        <translation>Il risultato del confronto viene mostrato in tempo reale.</translation>
    </message>
    <message>
        <source>Please check whether the computer is connected to the equipment properly.</source>
        <translation>Verificare che il dispositivo sia collegato correttamente al computer.</translation>
    </message>
    <message>
        <source>Check whether the device exists in the computer device manager -&gt; image device.</source>
        <translation>Verificare che il dispositivo compaia tra i dispositivi di acquisizione immagini.</translation>
    </message>
    <message>
        <source>Check to see if there is any third-party software that takes up the camera.</source>
        <translation>Verificare che nessun altro programma stia usando la fotocamera.</translation>
    </message>
    <message>
        <source>If you still can&apos;t handle it, please contact the manufacturer</source>
        <translation>Se il problema persiste, contattare il produttore</translation>
    </message>
    <message>
        <source>Pictures in the list bar can be exported to PDF,WORD and other formats.</source>
        <translation>Le immagini dell&apos;elenco possono essere esportate in PDF, Word e altri formati.</translation>
    </message>
</context>
<context>
    <name>ImageList</name>
    <message>
        <source>Select All</source>
        <translation>Sel. tutto</translation>
    </message>
    <message>
        <source>UnSelect</source>
        <translation>Deseleziona</translation>
    </message>
    <message>
        <source>Delect Selectd Items</source>
        <translation>Elimina selezionati</translation>
    </message>
    <message>
        <source>Output to Pdf</source>
        <translation>Esporta PDF</translation>
    </message>
    <message>
        <source>Output to Word</source>
        <translation>Esporta Word</translation>
    </message>
    <message>
        <source>OCR</source>
        <translation>OCR</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Stampa</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copia</translation>
    </message>
</context>
<context>
    <name>ImageSettings</name>
    <message>
        <source>Select Image File</source>
        <translation>Seleziona file immagine</translation>
    </message>
    <message>
        <source>Select Directory</source>
        <translation>Seleziona cartella</translation>
    </message>
    <message>
        <source>The name prefix cannot contain &quot;/&quot;, &quot;\&quot; or &quot;..&quot;: file names must stay in the output folder.</source>
        <translation>Il prefisso non può contenere «/», «\» o «..»: i file devono restare nella cartella di uscita.</translation>
    </message>
    <message>
        <source>Images cannot be saved in %1: choose a folder you may write into.</source>
        <translation>Impossibile salvare immagini in %1: scegliere una cartella in cui è possibile scrivere.</translation>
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
        <translation>Scatta (Spazio)</translation>
    </message>
    <message>
        <source>Turn the document view left</source>
        <translation>Ruota la vista documento a sinistra</translation>
    </message>
    <message>
        <source>Turn the document view right</source>
        <translation>Ruota la vista documento a destra</translation>
    </message>
    <message>
        <source>Stop timed capture</source>
        <translation>Interrompi lo scatto a tempo</translation>
    </message>
    <message>
        <source>Notice</source>
        <translation>Avviso</translation>
    </message>
    <message>
        <source>Unable to load camera related components. Please close this software.</source>
        <translation>Impossibile caricare i componenti della fotocamera. Chiudere il programma.</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Apri</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Chiudi</translation>
    </message>
    <message>
        <source>These images could not be prepared for text recognition:
%1</source>
        <translation>Queste immagini non sono state preparate per il riconoscimento del testo:
%1</translation>
    </message>
    <message>
        <source>The text recognition program could not be started:
%1</source>
        <translation>Impossibile avviare il programma di riconoscimento del testo:
%1</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Errore</translation>
    </message>
    <message>
        <source>Can not load ZELK_CamCtl.dll!</source>
        <translation>Impossibile caricare ZELK_CamCtl.dll!</translation>
    </message>
    <message>
        <source>Failure to initialize library</source>
        <translation>Impossibile inizializzare la libreria</translation>
    </message>
    <message>
        <source>Can not find vice camera</source>
        <translation>Fotocamera secondaria non trovata</translation>
    </message>
    <message>
        <source>Failure to start preview</source>
        <translation>Impossibile avviare l&apos;anteprima</translation>
    </message>
    <message>
        <source>The camera &quot;%1&quot; was disconnected.</source>
        <translation>La fotocamera «%1» è stata scollegata.</translation>
    </message>
    <message>
        <source>Could not save %1</source>
        <translation>Impossibile salvare %1</translation>
    </message>
    <message>
        <source>The output folder %1 cannot be used</source>
        <translation>La cartella di uscita %1 non è utilizzabile</translation>
    </message>
    <message>
        <source>The settings file held no settings and is kept as %1</source>
        <translation>Il file delle impostazioni non conteneva impostazioni ed è conservato come %1</translation>
    </message>
    <message>
        <source>the defaults are used</source>
        <translation>vengono usati i valori predefiniti</translation>
    </message>
    <message>
        <source>Unsaved results</source>
        <translation>Risultati non salvati</translation>
    </message>
    <message>
        <source>The results on the tiles have not been saved. Quit and give them up?</source>
        <translation>I risultati nelle miniature non sono stati salvati. Uscire e scartarli?</translation>
    </message>
    <message>
        <source>Saving...</source>
        <translation>Salvataggio...</translation>
    </message>
    <message>
        <source>Saved %1</source>
        <translation>%1 salvato</translation>
    </message>
    <message numerus="yes">
        <source>Copied %n file(s)</source>
        <translation>
            <numerusform>%n file copiato</numerusform>
            <numerusform>%n file copiati</numerusform>
        </translation>
    </message>
    <message>
        <source>Could not print %1</source>
        <translation>Impossibile stampare su %1</translation>
    </message>
    <message>
        <source>the printer did not start</source>
        <translation>la stampante non è partita</translation>
    </message>
    <message numerus="yes">
        <source>Sent %n page(s) to the printer</source>
        <translation>
            <numerusform>%n pagina inviata alla stampante</numerusform>
            <numerusform>%n pagine inviate alla stampante</numerusform>
        </translation>
    </message>
    <message>
        <source>Auto capture: waiting for a page</source>
        <translation>Acquisizione automatica: in attesa di una pagina</translation>
    </message>
    <message>
        <source>Auto capture: hold still (%1 %)</source>
        <translation>Acquisizione automatica: tenere fermo (%1 %)</translation>
    </message>
    <message>
        <source>Auto capture: taken, turn the page</source>
        <translation>Acquisizione automatica: acquisita, girare la pagina</translation>
    </message>
</context>
<context>
    <name>SettingsZone</name>
    <message>
        <source>Camera</source>
        <translation>Camera</translation>
    </message>
    <message>
        <source>Img Set</source>
        <translation>Immagine</translation>
    </message>
    <message>
        <source>Image list</source>
        <translation>Elenco</translation>
    </message>
    <message>
        <source>Devices:</source>
        <translation>Dispositivo:</translation>
    </message>
    <message>
        <source>Resolution:</source>
        <translation>Risoluzione:</translation>
    </message>
    <message>
        <source>Format:</source>
        <translation>Formato:</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Apri</translation>
    </message>
    <message>
        <source>Brightness:</source>
        <translation>Luminosità:</translation>
    </message>
    <message>
        <source>Contrast:</source>
        <translation>Contrasto:</translation>
    </message>
    <message>
        <source>Saturation:</source>
        <translation>Saturazione:</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Ripristina</translation>
    </message>
    <message>
        <source>Focus</source>
        <translation>Messa a fuoco</translation>
    </message>
    <message>
        <source>Open Vice Cam</source>
        <translation>Apri camera 2</translation>
    </message>
    <message>
        <source>Merge Sub Cam</source>
        <translation>Sovrapponi camera 2</translation>
    </message>
    <message>
        <source>LeftUp</source>
        <translation>In alto a sx</translation>
    </message>
    <message>
        <source>RightUp</source>
        <translation>In alto a dx</translation>
    </message>
    <message>
        <source>LeftDown</source>
        <translation>In basso a sx</translation>
    </message>
    <message>
        <source>RightDown</source>
        <translation>In basso a dx</translation>
    </message>
    <message>
        <source>Position:</source>
        <translation>Posizione:</translation>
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
        <translation>Autoscatto:</translation>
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
        <translation>Data e ora</translation>
    </message>
    <message>
        <source>Index</source>
        <translation>Numero</translation>
    </message>
    <message>
        <source>TimeDate&amp;Index</source>
        <translation>Data e numero</translation>
    </message>
    <message>
        <source>IMG</source>
        <translation>IMG</translation>
    </message>
    <message>
        <source>Img Format:</source>
        <translation>Formato:</translation>
    </message>
    <message>
        <source>Name rule:</source>
        <translation>Nome file:</translation>
    </message>
    <message>
        <source>Named prefix:</source>
        <translation>Prefisso:</translation>
    </message>
    <message>
        <source>JPG Compress rate:</source>
        <translation>Qualità JPG:</translation>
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
        <translation>Rotazione predefinita in modalità documento</translation>
    </message>
    <message>
        <source>Img Rotate:</source>
        <translation>Rotazione:</translation>
    </message>
    <message>
        <source>Select the watermark type:</source>
        <translation>Tipo di filigrana:</translation>
    </message>
    <message>
        <source>Date watermark</source>
        <translation>Data</translation>
    </message>
    <message>
        <source>Text watermark</source>
        <translation>Testo</translation>
    </message>
    <message>
        <source>Img Watermark</source>
        <translation>Immagine</translation>
    </message>
    <message>
        <source>No Watermark</source>
        <translation>Nessuna</translation>
    </message>
    <message>
        <source>Content:</source>
        <translation>Contenuto:</translation>
    </message>
    <message>
        <source>Pleas input watermark content</source>
        <translation>Testo della filigrana</translation>
    </message>
    <message>
        <source>Right&amp;Down</source>
        <translation>In basso a dx</translation>
    </message>
    <message>
        <source>Left&amp;Up</source>
        <translation>In alto a sx</translation>
    </message>
    <message>
        <source>Left&amp;Cetner</source>
        <translation>Centro sx</translation>
    </message>
    <message>
        <source>Left&amp;Down</source>
        <translation>In basso a sx</translation>
    </message>
    <message>
        <source>Center&amp;Up</source>
        <translation>In alto al centro</translation>
    </message>
    <message>
        <source>Center</source>
        <translation>Centro</translation>
    </message>
    <message>
        <source>Center&amp;Down</source>
        <translation>In basso al centro</translation>
    </message>
    <message>
        <source>Right&amp;Up</source>
        <translation>In alto a dx</translation>
    </message>
    <message>
        <source>Right&amp;Center</source>
        <translation>Centro dx</translation>
    </message>
    <message>
        <source>Color:</source>
        <translation>Colore:</translation>
    </message>
    <message>
        <source>Select Color</source>
        <translation>Scegli colore</translation>
    </message>
    <message>
        <source>Opacity:</source>
        <translation>Opacità:</translation>
    </message>
    <message>
        <source>Size:</source>
        <translation>Dimensione:</translation>
    </message>
    <message>
        <source>Picture:</source>
        <translation>Immagine:</translation>
    </message>
    <message>
        <source>Choose</source>
        <translation>Scegli</translation>
    </message>
    <message>
        <source>Text Size:</source>
        <translation>Dimensione:</translation>
    </message>
    <message>
        <source>Img Path:</source>
        <translation>Cartella:</translation>
    </message>
    <message>
        <source>Open folder</source>
        <translation>Apri cartella</translation>
    </message>
    <message>
        <source>Change folder</source>
        <translation>Cambia cartella</translation>
    </message>
</context>
<context>
    <name>TitleBar</name>
    <message>
        <source>Language</source>
        <translation>Lingua</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Informazioni</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Riduci a icona</translation>
    </message>
    <message>
        <source>Maximize</source>
        <translation>Ingrandisci</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Chiudi</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Ripristina</translation>
    </message>
</context>
</TS>
