<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>AboutBox</name>
    <message>
        <source>not available</source>
        <translation>nicht verfügbar</translation>
    </message>
    <message>
        <source>Image processing library: %1</source>
        <translation>Bildverarbeitungsbibliothek: %1</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
</context>
<context>
    <name>CCameraPreview</name>
    <message>
        <source>Finding device...</source>
        <translation>Gerät wird gesucht...</translation>
    </message>
    <message>
        <source>Opening Device...</source>
        <translation>Gerät wird geöffnet...</translation>
    </message>
    <message>
        <source>The camera was disconnected.
The picture comes back when it is connected again.</source>
        <translation>Die Kamera wurde getrennt.
Das Bild kehrt zurück, sobald sie wieder angeschlossen ist.</translation>
    </message>
</context>
<context>
    <name>CPreConfigBar</name>
    <message>
        <source>Doc</source>
        <translation>Dokument</translation>
    </message>
    <message>
        <source>Id Card</source>
        <translation>Ausweis</translation>
    </message>
    <message>
        <source>Sheet</source>
        <translation>Blatt</translation>
    </message>
    <message>
        <source>Book</source>
        <translation>Buch</translation>
    </message>
    <message>
        <source>Original</source>
        <translation>Original</translation>
    </message>
    <message>
        <source>Auto Cutting</source>
        <translation>Zuschnitt</translation>
    </message>
    <message>
        <source>Optimization</source>
        <translation>Optimiert</translation>
    </message>
    <message>
        <source>Gray</source>
        <translation>Graustufen</translation>
    </message>
    <message>
        <source>Save Directly</source>
        <translation>Direkt speichern</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Positive</source>
        <translation>Vorderseite</translation>
    </message>
    <message>
        <source>Negtive</source>
        <translation>Rückseite</translation>
    </message>
    <message>
        <source>Person</source>
        <translation>Person</translation>
    </message>
    <message>
        <source>Selected image rotates 180</source>
        <translation>Ausgewähltes Bild um 180° drehen</translation>
    </message>
    <message>
        <source>Exchange</source>
        <translation>Tauschen</translation>
    </message>
    <message>
        <source>Automatic identification of ID</source>
        <translation>Ausweis automatisch erkennen</translation>
    </message>
    <message>
        <source>Matches</source>
        <translation>Abgleich</translation>
    </message>
    <message>
        <source>Save with portrait</source>
        <translation>Mit Porträt speichern</translation>
    </message>
    <message>
        <source>Identity card automatically corrects</source>
        <translation>Ausweis automatisch korrigieren</translation>
    </message>
    <message>
        <source>Merge</source>
        <translation>Zusammenfügen</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>Name the QR code content</source>
        <translation>Nach QR-Code-Inhalt benennen</translation>
    </message>
    <message>
        <source>Automatically record QR code content</source>
        <translation>QR-Code-Inhalt automatisch erfassen</translation>
    </message>
    <message>
        <source>QR code.. ...</source>
        <translation>QR-Code.. ...</translation>
    </message>
    <message>
        <source>SaveDirectly</source>
        <translation>Direkt speichern</translation>
    </message>
    <message>
        <source>Pre Page</source>
        <translation>Linke Seite</translation>
    </message>
    <message>
        <source>Next Page</source>
        <translation>Rechte Seite</translation>
    </message>
    <message>
        <source>Automatic flattening</source>
        <translation>Automatisch glätten</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Farbe</translation>
    </message>
    <message>
        <source>Merge left and right pages</source>
        <translation>Linke und rechte Seite zusammenfügen</translation>
    </message>
    <message>
        <source>Save directly</source>
        <translation>Direkt speichern</translation>
    </message>
    <message>
        <source>Auto capture</source>
        <translation>Automatisch aufnehmen</translation>
    </message>
</context>
<context>
    <name>CViceCamPreview</name>
    <message>
        <source>Open...</source>
        <translation>Öffnen...</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>Wird geladen...</translation>
    </message>
    <message>
        <source>error 01</source>
        <translation>Fehler 01</translation>
    </message>
    <message>
        <source>error 02</source>
        <translation>Fehler 02</translation>
    </message>
    <message>
        <source>error 04</source>
        <translation>Fehler 04</translation>
    </message>
    <message>
        <source>ERROR 05</source>
        <translation>FEHLER 05</translation>
    </message>
    <message>
        <source>No Available Device</source>
        <translation>Kein Gerät verfügbar</translation>
    </message>
    <message>
        <source>No Available Resolution!</source>
        <translation>Keine Auflösung verfügbar!</translation>
    </message>
    <message>
        <source>Main camera error</source>
        <translation>Fehler der Hauptkamera</translation>
    </message>
    <message>
        <source>Main Camera is not running</source>
        <translation>Die Hauptkamera läuft nicht</translation>
    </message>
    <message>
        <source>error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>No face</source>
        <translation>Kein Gesicht</translation>
    </message>
    <message>
        <source>Result:</source>
        <translation>Ergebnis:</translation>
    </message>
    <message>
        <source>Failure to start preview</source>
        <translation>Die Vorschau konnte nicht gestartet werden</translation>
    </message>
</context>
<context>
    <name>Dialog_ImagesOutPut</name>
    <message>
        <source>导出PDF</source>
        <translation>PDF exportieren</translation>
    </message>
    <message>
        <source>导出Word</source>
        <translation>Word exportieren</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>请添加需要导出的图片:</source>
        <translation>Bitte die zu exportierenden Bilder hinzufügen:</translation>
    </message>
    <message>
        <source>添加需要导出的图片</source>
        <translation>Zu exportierende Bilder hinzufügen</translation>
    </message>
    <message>
        <source>从列表中删除指定图片</source>
        <translation>Ausgewählte Bilder aus der Liste entfernen</translation>
    </message>
    <message>
        <source>上移位置</source>
        <translation>Nach oben verschieben</translation>
    </message>
    <message>
        <source>下移位置</source>
        <translation>Nach unten verschieben</translation>
    </message>
    <message>
        <source>清空列表</source>
        <translation>Liste leeren</translation>
    </message>
    <message>
        <source>右转图片</source>
        <translation>Bild drehen</translation>
    </message>
    <message>
        <source>当前文档生成的路径</source>
        <translation>Pfad des zu erzeugenden Dokuments</translation>
    </message>
    <message>
        <source>改变文件夹</source>
        <translation>Ordner ändern</translation>
    </message>
    <message>
        <source>将导出的文件保存在其它的位置</source>
        <translation>Die exportierte Datei an einem anderen Ort speichern</translation>
    </message>
    <message>
        <source>一键生成</source>
        <translation>Erzeugen</translation>
    </message>
    <message>
        <source>Out put to PDF</source>
        <translation>Als PDF ausgeben</translation>
    </message>
    <message>
        <source>Output to Word</source>
        <translation>Als Word ausgeben</translation>
    </message>
    <message>
        <source>文件已存在, 改用: %1</source>
        <translation>Die Datei existiert bereits, verwendet wird: %1</translation>
    </message>
    <message>
        <source>正在生成...</source>
        <translation>Wird erzeugt...</translation>
    </message>
    <message>
        <source>已生成: %1</source>
        <translation>Erzeugt: %1</translation>
    </message>
    <message>
        <source>生成失败</source>
        <translation>Erzeugen fehlgeschlagen</translation>
    </message>
</context>
<context>
    <name>Dialog_Navigate</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation>Text</translation>
    </message>
</context>
<context>
    <name>HelpLine</name>
    <message>
        <source>Dismiss this message</source>
        <translation>Meldung schließen</translation>
    </message>
    <message>
        <source>Click Open Help Center for more information...</source>
        <translation>Weitere Informationen finden Sie im Hilfecenter...</translation>
    </message>
</context>
<context>
    <name>HelpTip</name>
    <message>
        <source>Pay attention to light to avoid excessive light or too dark light</source>
        <translation>Auf das Licht achten: nicht zu hell und nicht zu dunkel</translation>
    </message>
    <message>
        <source>When scanning a document, place the document within the camera&apos;s shooting range.</source>
        <translation>Beim Scannen das Dokument in den Aufnahmebereich der Kamera legen.</translation>
    </message>
    <message>
        <source>Place the document within the camera&apos;s shooting range</source>
        <translation>Das Dokument in den Aufnahmebereich der Kamera legen</translation>
    </message>
    <message>
        <source>If you cannot find the target area, you can manually adjust the screen brightness</source>
        <translation>Wird der Bereich nicht gefunden, die Helligkeit von Hand anpassen</translation>
    </message>
    <message>
        <source>The software can choose the scanning mode, according to the actual needs and the actual effect selection mode</source>
        <translation>Den Scanmodus je nach Bedarf und Ergebnis wählen</translation>
    </message>
    <message>
        <source>Click the scan button in the lower right corner of the software to complete the scan operation</source>
        <translation>Zum Scannen unten rechts auf die Aufnahmetaste klicken</translation>
    </message>
    <message>
        <source>The right side of the software can directly view the scanned image</source>
        <translation>Die gescannten Bilder sind rechts zu sehen</translation>
    </message>
    <message>
        <source>When scanning books, please open the books naturally to avoid artificial folds</source>
        <translation>Bücher natürlich aufschlagen, ohne sie zu knicken</translation>
    </message>
    <message>
        <source>After the target area is stable, click the scan button</source>
        <translation>Wenn das Bild ruhig ist, auf die Aufnahmetaste klicken</translation>
    </message>
    <message>
        <source>After the scan is completed, you can manually rotate the image according to the actual needs and processing results</source>
        <translation>Nach dem Scannen lässt sich das Bild bei Bedarf von Hand drehen</translation>
    </message>
    <message>
        <source>After the scan is completed, it can be saved independently, or it can be saved to A4 size paper for easy printing.</source>
        <translation>Nach dem Scannen einzeln oder auf einer A4-Seite zum Drucken speichern.</translation>
    </message>
    <message>
        <source>If there is a qr code in the document, the software will automatically identify the qr code.</source>
        <translation>Ein QR-Code im Dokument wird automatisch erkannt.</translation>
    </message>
    <message>
        <source>Please remove the glasses when shooting.</source>
        <translation>Für die Aufnahme bitte die Brille abnehmen.</translation>
    </message>
    <message>
        <source>Face straight to attached camera.</source>
        <translation>Gerade in die Zweitkamera blicken.</translation>
    </message>
    <message>
        <source>The contrast values are displayed in real time under the software.</source>
        <translation>Das Abgleichergebnis wird laufend angezeigt.</translation>
    </message>
    <message>
        <source>Please check whether the computer is connected to the equipment properly.</source>
        <translation>Prüfen, ob das Gerät richtig mit dem Computer verbunden ist.</translation>
    </message>
    <message>
        <source>Check whether the device exists in the computer device manager -&gt; image device.</source>
        <translation>Prüfen, ob das Gerät unter den Bildgeräten des Computers aufgeführt ist.</translation>
    </message>
    <message>
        <source>Check to see if there is any third-party software that takes up the camera.</source>
        <translation>Prüfen, ob ein anderes Programm die Kamera belegt.</translation>
    </message>
    <message>
        <source>If you still can&apos;t handle it, please contact the manufacturer</source>
        <translation>Besteht das Problem weiter, bitte den Hersteller kontaktieren</translation>
    </message>
    <message>
        <source>Pictures in the list bar can be exported to PDF,WORD and other formats.</source>
        <translation>Bilder der Bildliste lassen sich als PDF, Word und mehr exportieren.</translation>
    </message>
</context>
<context>
    <name>ImageList</name>
    <message>
        <source>Select All</source>
        <translation>Alle wählen</translation>
    </message>
    <message>
        <source>UnSelect</source>
        <translation>Abwählen</translation>
    </message>
    <message>
        <source>Delect Selectd Items</source>
        <translation>Auswahl löschen</translation>
    </message>
    <message>
        <source>Output to Pdf</source>
        <translation>Als PDF</translation>
    </message>
    <message>
        <source>Output to Word</source>
        <translation>Als Word</translation>
    </message>
    <message>
        <source>OCR</source>
        <translation>Texterkennung</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
</context>
<context>
    <name>ImageSettings</name>
    <message>
        <source>Select Image File</source>
        <translation>Bilddatei auswählen</translation>
    </message>
    <message>
        <source>Select Directory</source>
        <translation>Ordner auswählen</translation>
    </message>
    <message>
        <source>The name prefix cannot contain &quot;/&quot;, &quot;\&quot; or &quot;..&quot;: file names must stay in the output folder.</source>
        <translation>Das Namenspräfix darf weder „/“, „\“ noch „..“ enthalten: Dateinamen müssen im Ausgabeordner bleiben.</translation>
    </message>
    <message>
        <source>Images cannot be saved in %1: choose a folder you may write into.</source>
        <translation>In %1 können keine Bilder gespeichert werden: Wählen Sie einen Ordner, in den Sie schreiben dürfen.</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Can not load ZELK_CamCtl.dll!</source>
        <translation>ZELK_CamCtl.dll kann nicht geladen werden!</translation>
    </message>
    <message>
        <source>Failure to initialize library</source>
        <translation>Die Bibliothek konnte nicht initialisiert werden</translation>
    </message>
    <message>
        <source>Can not find vice camera</source>
        <translation>Keine Zweitkamera gefunden</translation>
    </message>
    <message>
        <source>Failure to start preview</source>
        <translation>Die Vorschau konnte nicht gestartet werden</translation>
    </message>
    <message>
        <source>Tolvan Kestrava</source>
        <translation>Tolvan Kestrava</translation>
    </message>
    <message>
        <source>Take a photo (Space)</source>
        <translation>Foto aufnehmen (Leertaste)</translation>
    </message>
    <message>
        <source>Turn the document view left</source>
        <translation>Dokumentansicht nach links drehen</translation>
    </message>
    <message>
        <source>Turn the document view right</source>
        <translation>Dokumentansicht nach rechts drehen</translation>
    </message>
    <message>
        <source>Stop timed capture</source>
        <translation>Zeitgesteuerte Aufnahme beenden</translation>
    </message>
    <message>
        <source>Notice</source>
        <translation>Hinweis</translation>
    </message>
    <message>
        <source>Unable to load camera related components. Please close this software.</source>
        <translation>Die Kamerakomponenten konnten nicht geladen werden. Bitte schließen Sie die Software.</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>These images could not be prepared for text recognition:
%1</source>
        <translation>Diese Bilder konnten nicht für die Texterkennung vorbereitet werden:
%1</translation>
    </message>
    <message>
        <source>The text recognition program could not be started:
%1</source>
        <translation>Das Texterkennungsprogramm konnte nicht gestartet werden:
%1</translation>
    </message>
    <message>
        <source>The camera &quot;%1&quot; was disconnected.</source>
        <translation>Die Kamera „%1“ wurde getrennt.</translation>
    </message>
    <message>
        <source>Could not save %1</source>
        <translation>%1 konnte nicht gespeichert werden</translation>
    </message>
    <message>
        <source>The output folder %1 cannot be used</source>
        <translation>Der Ausgabeordner %1 kann nicht verwendet werden</translation>
    </message>
    <message>
        <source>The settings file held no settings and is kept as %1</source>
        <translation>Die Einstellungsdatei enthielt keine Einstellungen und wird als %1 aufbewahrt</translation>
    </message>
    <message>
        <source>the defaults are used</source>
        <translation>es gelten die Standardwerte</translation>
    </message>
    <message>
        <source>Unsaved results</source>
        <translation>Nicht gespeicherte Ergebnisse</translation>
    </message>
    <message>
        <source>The results on the tiles have not been saved. Quit and give them up?</source>
        <translation>Die Ergebnisse auf den Kacheln wurden nicht gespeichert. Beenden und verwerfen?</translation>
    </message>
    <message>
        <source>Saving...</source>
        <translation>Speichern...</translation>
    </message>
    <message>
        <source>Saved %1</source>
        <translation>%1 gespeichert</translation>
    </message>
    <message numerus="yes">
        <source>Copied %n file(s)</source>
        <translation>
            <numerusform>%n Datei kopiert</numerusform>
            <numerusform>%n Dateien kopiert</numerusform>
        </translation>
    </message>
    <message>
        <source>Could not print %1</source>
        <translation>Drucken auf %1 nicht möglich</translation>
    </message>
    <message>
        <source>the printer did not start</source>
        <translation>der Drucker hat nicht begonnen</translation>
    </message>
    <message numerus="yes">
        <source>Sent %n page(s) to the printer</source>
        <translation>
            <numerusform>%n Seite an den Drucker gesendet</numerusform>
            <numerusform>%n Seiten an den Drucker gesendet</numerusform>
        </translation>
    </message>
    <message>
        <source>Auto capture: waiting for a page</source>
        <translation>Automatisch aufnehmen: wartet auf eine Seite</translation>
    </message>
    <message>
        <source>Auto capture: hold still (%1 %)</source>
        <translation>Automatisch aufnehmen: stillhalten (%1 %)</translation>
    </message>
    <message>
        <source>Auto capture: taken, turn the page</source>
        <translation>Automatisch aufnehmen: aufgenommen, bitte umblättern</translation>
    </message>
</context>
<context>
    <name>SettingsZone</name>
    <message>
        <source>Camera</source>
        <translation>Kamera</translation>
    </message>
    <message>
        <source>Img Set</source>
        <translation>Bild</translation>
    </message>
    <message>
        <source>Image list</source>
        <translation>Bildliste</translation>
    </message>
    <message>
        <source>Devices:</source>
        <translation>Geräte:</translation>
    </message>
    <message>
        <source>Resolution:</source>
        <translation>Auflösung:</translation>
    </message>
    <message>
        <source>Format:</source>
        <translation>Format:</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Brightness:</source>
        <translation>Helligkeit:</translation>
    </message>
    <message>
        <source>Contrast:</source>
        <translation>Kontrast:</translation>
    </message>
    <message>
        <source>Saturation:</source>
        <translation>Sättigung:</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Zurücksetzen</translation>
    </message>
    <message>
        <source>Focus</source>
        <translation>Fokus</translation>
    </message>
    <message>
        <source>Open Vice Cam</source>
        <translation>Zweitkamera öffnen</translation>
    </message>
    <message>
        <source>Merge Sub Cam</source>
        <translation>Zweitkamera einblenden</translation>
    </message>
    <message>
        <source>LeftUp</source>
        <translation>Links oben</translation>
    </message>
    <message>
        <source>RightUp</source>
        <translation>Rechts oben</translation>
    </message>
    <message>
        <source>LeftDown</source>
        <translation>Links unten</translation>
    </message>
    <message>
        <source>RightDown</source>
        <translation>Rechts unten</translation>
    </message>
    <message>
        <source>Position:</source>
        <translation>Position:</translation>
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
        <translation>Aufnahme-Timer:</translation>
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
        <translation>Datum&amp;Uhrzeit</translation>
    </message>
    <message>
        <source>Index</source>
        <translation>Nummer</translation>
    </message>
    <message>
        <source>TimeDate&amp;Index</source>
        <translation>Datum&amp;Nummer</translation>
    </message>
    <message>
        <source>IMG</source>
        <translation>IMG</translation>
    </message>
    <message>
        <source>Img Format:</source>
        <translation>Bildformat:</translation>
    </message>
    <message>
        <source>Name rule:</source>
        <translation>Namensregel:</translation>
    </message>
    <message>
        <source>Named prefix:</source>
        <translation>Namenspräfix:</translation>
    </message>
    <message>
        <source>JPG Compress rate:</source>
        <translation>JPG-Qualität:</translation>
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
        <translation>Standarddrehung im Dokumentmodus</translation>
    </message>
    <message>
        <source>Img Rotate:</source>
        <translation>Drehung:</translation>
    </message>
    <message>
        <source>Select the watermark type:</source>
        <translation>Wasserzeichen-Typ wählen:</translation>
    </message>
    <message>
        <source>Date watermark</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Text watermark</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Img Watermark</source>
        <translation>Bild</translation>
    </message>
    <message>
        <source>No Watermark</source>
        <translation>Keins</translation>
    </message>
    <message>
        <source>Content:</source>
        <translation>Inhalt:</translation>
    </message>
    <message>
        <source>Pleas input watermark content</source>
        <translation>Wasserzeichentext eingeben</translation>
    </message>
    <message>
        <source>Right&amp;Down</source>
        <translation>Rechts unten</translation>
    </message>
    <message>
        <source>Left&amp;Up</source>
        <translation>Links oben</translation>
    </message>
    <message>
        <source>Left&amp;Cetner</source>
        <translation>Links Mitte</translation>
    </message>
    <message>
        <source>Left&amp;Down</source>
        <translation>Links unten</translation>
    </message>
    <message>
        <source>Center&amp;Up</source>
        <translation>Mitte oben</translation>
    </message>
    <message>
        <source>Center</source>
        <translation>Mitte</translation>
    </message>
    <message>
        <source>Center&amp;Down</source>
        <translation>Mitte unten</translation>
    </message>
    <message>
        <source>Right&amp;Up</source>
        <translation>Rechts oben</translation>
    </message>
    <message>
        <source>Right&amp;Center</source>
        <translation>Rechts Mitte</translation>
    </message>
    <message>
        <source>Color:</source>
        <translation>Farbe:</translation>
    </message>
    <message>
        <source>Select Color</source>
        <translation>Farbe wählen</translation>
    </message>
    <message>
        <source>Opacity:</source>
        <translation>Deckkraft:</translation>
    </message>
    <message>
        <source>Size:</source>
        <translation>Größe:</translation>
    </message>
    <message>
        <source>Picture:</source>
        <translation>Bild:</translation>
    </message>
    <message>
        <source>Choose</source>
        <translation>Wählen</translation>
    </message>
    <message>
        <source>Text Size:</source>
        <translation>Textgröße:</translation>
    </message>
    <message>
        <source>Img Path:</source>
        <translation>Speicherort:</translation>
    </message>
    <message>
        <source>Open folder</source>
        <translation>Ordner öffnen</translation>
    </message>
    <message>
        <source>Change folder</source>
        <translation>Ordner ändern</translation>
    </message>
</context>
<context>
    <name>TitleBar</name>
    <message>
        <source>Language</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Minimieren</translation>
    </message>
    <message>
        <source>Maximize</source>
        <translation>Maximieren</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Wiederherstellen</translation>
    </message>
</context>
</TS>
