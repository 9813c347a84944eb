<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES">
<context>
    <name>AboutBox</name>
    <message>
        <source>not available</source>
        <translation>no disponible</translation>
    </message>
    <message>
        <source>Image processing library: %1</source>
        <translation>Biblioteca de procesamiento de imagen: %1</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Acerca de</translation>
    </message>
</context>
<context>
    <name>CCameraPreview</name>
    <message>
        <source>Finding device...</source>
        <translation>Buscando dispositivo...</translation>
    </message>
    <message>
        <source>Opening Device...</source>
        <translation>Abriendo dispositivo...</translation>
    </message>
    <message>
        <source>The camera was disconnected.
The picture comes back when it is connected again.</source>
        <translation>La cámara se ha desconectado.
La imagen vuelve cuando se conecte de nuevo.</translation>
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
        <translation>Carné ID</translation>
    </message>
    <message>
        <source>Sheet</source>
        <translation>Hoja</translation>
    </message>
    <message>
        <source>Book</source>
        <translation>Libro</translation>
    </message>
    <message>
        <source>Original</source>
        <translation>Original</translation>
    </message>
    <message>
        <source>Auto Cutting</source>
        <translation>Recorte</translation>
    </message>
    <message>
        <source>Optimization</source>
        <translation>Optimizar</translation>
    </message>
    <message>
        <source>Gray</source>
        <translation>Gris</translation>
    </message>
    <message>
        <source>Save Directly</source>
        <translation>Guardar directo</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>Positive</source>
        <translation>Anverso</translation>
    </message>
    <message>
        <source>Negtive</source>
        <translation>Reverso</translation>
    </message>
    <message>
        <source>Person</source>
        <translation>Retrato</translation>
    </message>
    <message>
        <source>Selected image rotates 180</source>
        <translation>Girar 180° la imagen seleccionada</translation>
    </message>
    <message>
        <source>Exchange</source>
        <translation>Intercambiar</translation>
    </message>
    <message>
        <source>Automatic identification of ID</source>
        <translation>Detectar ID automáticamente</translation>
    </message>
    <message>
        <source>Matches</source>
        <translation>Comparar</translation>
    </message>
    <message>
        <source>Save with portrait</source>
        <translation>Guardar con retrato</translation>
    </message>
    <message>
        <source>Identity card automatically corrects</source>
        <translation>Corregir ID automáticamente</translation>
    </message>
    <message>
        <source>Merge</source>
        <translation>Combinar</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Vista previa</translation>
    </message>
    <message>
        <source>Name the QR code content</source>
        <translation>Nombrar según código QR</translation>
    </message>
    <message>
        <source>Automatically record QR code content</source>
        <translation>Registrar código QR</translation>
    </message>
    <message>
        <source>QR code.. ...</source>
        <translation>Código QR.. ...</translation>
    </message>
    <message>
        <source>SaveDirectly</source>
        <translation>Guardar directo</translation>
    </message>
    <message>
        <source>Pre Page</source>
        <translation>Izquierda</translation>
    </message>
    <message>
        <source>Next Page</source>
        <translation>Derecha</translation>
    </message>
    <message>
        <source>Automatic flattening</source>
        <translation>Aplanar auto.</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Color</translation>
    </message>
    <message>
        <source>Merge left and right pages</source>
        <translation>Unir ambas páginas</translation>
    </message>
    <message>
        <source>Save directly</source>
        <translation>Guardar directo</translation>
    </message>
    <message>
        <source>Auto capture</source>
        <translation>Captura automática</translation>
    </message>
</context>
<context>
    <name>CViceCamPreview</name>
    <message>
        <source>Open...</source>
        <translation>Abriendo...</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>Cargando...</translation>
    </message>
    <message>
        <source>error 01</source>
        <translation>error 01</translation>
    </message>
    <message>
        <source>error 02</source>
        <translation>error 02</translation>
    </message>
    <message>
        <source>error 04</source>
        <translation>error 04</translation>
    </message>
    <message>
        <source>ERROR 05</source>
        <translation>ERROR 05</translation>
    </message>
    <message>
        <source>No Available Device</source>
        <translation>Ningún dispositivo disponible</translation>
    </message>
    <message>
        <source>No Available Resolution!</source>
        <translation>¡Ninguna resolución disponible!</translation>
    </message>
    <message>
        <source>Failure to start preview</source>
        <translation>No se pudo iniciar la vista previa</translation>
    </message>
    <message>
        <source>Main camera error</source>
        <translation>Error de la cámara principal</translation>
    </message>
    <message>
        <source>Main Camera is not running</source>
        <translation>La cámara principal no está activa</translation>
    </message>
    <message>
        <source>error</source>
        <translation>error</translation>
    </message>
    <message>
        <source>No face</source>
        <translation>Sin rostro</translation>
    </message>
    <message>
        <source>Result:</source>
        <translation>Resultado:</translation>
    </message>
</context>
<context>
    <name>Dialog_ImagesOutPut</name>
    <message>
        <source>导出PDF</source>
        <translation>Exportar a PDF</translation>
    </message>
    <message>
        <source>导出Word</source>
        <translation>Exportar a Word</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>请添加需要导出的图片:</source>
        <translation>Añada las imágenes a exportar:</translation>
    </message>
    <message>
        <source>添加需要导出的图片</source>
        <translation>Añadir imágenes a exportar</translation>
    </message>
    <message>
        <source>从列表中删除指定图片</source>
        <translation>Quitar de la lista las imágenes seleccionadas</translation>
    </message>
    <message>
        <source>上移位置</source>
        <translation>Subir</translation>
    </message>
    <message>
        <source>下移位置</source>
        <translation>Bajar</translation>
    </message>
    <message>
        <source>清空列表</source>
        <translation>Vaciar la lista</translation>
    </message>
    <message>
        <source>右转图片</source>
        <translation>Girar la imagen a la derecha</translation>
    </message>
    <message>
        <source>当前文档生成的路径</source>
        <translation>Carpeta del documento generado</translation>
    </message>
    <message>
        <source>改变文件夹</source>
        <translation>Cambiar carpeta</translation>
    </message>
    <message>
        <source>将导出的文件保存在其它的位置</source>
        <translation>Guardar el archivo exportado en otra ubicación</translation>
    </message>
    <message>
        <source>一键生成</source>
        <translation>Generar</translation>
    </message>
    <message>
        <source>Out put to PDF</source>
        <translation>Exportar a PDF</translation>
    </message>
    <message>
        <source>Output to Word</source>
        <translation>Exportar a Word</translation>
    </message>
    <message>
        <source>文件已存在, 改用: %1</source>
        <translation>El archivo ya existe, se usa: %1</translation>
    </message>
    <message>
        <source>正在生成...</source>
        <translation>Generando...</translation>
    </message>
    <message>
        <source>已生成: %1</source>
        <translation>Generado: %1</translation>
    </message>
    <message>
        <source>生成失败</source>
        <translation>Error al generar</translation>
    </message>
</context>
<context>
    <name>Dialog_Navigate</name>
    <message>
        <source>Dialog</source>
        <translation>Diálogo</translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation>Texto</translation>
    </message>
</context>
<context>
    <name>HelpLine</name>
    <message>
        <source>Dismiss this message</source>
        <translation>Cerrar este mensaje</translation>
    </message>
    <message>
        <source>Click Open Help Center for more information...</source>
        <translation>Abra el centro de ayuda para más información...</translation>
    </message>
</context>
<context>
    <name>HelpTip</name>
    <message>
        <source>Pay attention to light to avoid excessive light or too dark light</source>
        <translation>Cuide la luz: ni demasiado fuerte ni demasiado débil</translation>
    </message>
    <message>
        <source>When scanning a document, place the document within the camera&apos;s shooting range.</source>
        <translation>Al escanear un documento, colóquelo dentro del campo de la cámara.</translation>
    </message>
    <message>
        <source>Place the document within the camera&apos;s shooting range</source>
        <translation>Coloque el documento dentro del campo de la cámara</translation>
    </message>
    <message>
        <source>If you cannot find the target area, you can manually adjust the screen brightness</source>
        <translation>Si no se detecta la zona, ajuste el brillo manualmente</translation>
    </message>
    <message>
        <source>The software can choose the scanning mode, according to the actual needs and the actual effect selection mode</source>
        <translation>Elija el modo de escaneo según la necesidad y el resultado</translation>
    </message>
    <message>
        <source>Click the scan button in the lower right corner of the software to complete the scan operation</source>
        <translation>Pulse el botón de captura abajo a la derecha para escanear</translation>
    </message>
    <message>
        <source>The right side of the software can directly view the scanned image</source>
        <translation>Las imágenes escaneadas se ven a la derecha</translation>
    </message>
    <message>
        <source>When scanning books, please open the books naturally to avoid artificial folds</source>
        <translation>Abra el libro de forma natural, sin doblarlo</translation>
    </message>
    <message>
        <source>After the target area is stable, click the scan button</source>
        <translation>Cuando la imagen esté estable, pulse el botón de captura</translation>
    </message>
    <message>
        <source>After the scan is completed, you can manually rotate the image according to the actual needs and processing results</source>
        <translation>Tras escanear, puede girar la imagen manualmente si es necesario</translation>
    </message>
    <message>
        <source>After the scan is completed, it can be saved independently, or it can be saved to A4 size paper for easy printing.</source>
        <translation>Tras escanear, puede guardarse sola o en una página A4 lista para imprimir.</translation>
    </message>
    <message>
        <source>If there is a qr code in the document, the software will automatically identify the qr code.</source>
        <translation>Si el documento tiene un código QR, se reconoce automáticamente.</translation>
    </message>
    <message>
        <source>Please remove the glasses when shooting.</source>
        <translation>Quítese las gafas para la foto.</translation>
    </message>
    <message>
        <source>Face straight to attached camera.</source>
        <translation>Mire de frente a la cámara secundaria.</translation>
    </message>
    <message>
        <source>The contrast values are displayed in real time under the software.</source>
        <translation>El resultado de la comparación se muestra en tiempo real.</translation>
    </message>
    <message>
        <source>Please check whether the computer is connected to the equipment properly.</source>
        <translation>Compruebe que el dispositivo esté bien conectado al equipo.</translation>
    </message>
    <message>
        <source>Check whether the device exists in the computer device manager -&gt; image device.</source>
        <translation>Compruebe que el dispositivo aparece entre los dispositivos de imagen.</translation>
    </message>
    <message>
        <source>Check to see if there is any third-party software that takes up the camera.</source>
        <translation>Compruebe que ningún otro programa esté usando la cámara.</translation>
    </message>
    <message>
        <source>If you still can&apos;t handle it, please contact the manufacturer</source>
        <translation>Si el problema continúa, contacte con el fabricante</translation>
    </message>
    <message>
        <source>Pictures in the list bar can be exported to PDF,WORD and other formats.</source>
        <translation>Las imágenes de la lista pueden exportarse a PDF, Word y otros formatos.</translation>
    </message>
</context>
<context>
    <name>ImageList</name>
    <message>
        <source>Select All</source>
        <translation>Marcar todo</translation>
    </message>
    <message>
        <source>UnSelect</source>
        <translation>Desmarcar</translation>
    </message>
    <message>
        <source>Delect Selectd Items</source>
        <translation>Eliminar selección</translation>
    </message>
    <message>
        <source>Output to Pdf</source>
        <translation>Exportar PDF</translation>
    </message>
    <message>
        <source>Output to Word</source>
        <translation>Exportar Word</translation>
    </message>
    <message>
        <source>OCR</source>
        <translation>OCR</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Imprimir</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copiar</translation>
    </message>
</context>
<context>
    <name>ImageSettings</name>
    <message>
        <source>Select Image File</source>
        <translation>Seleccionar archivo de imagen</translation>
    </message>
    <message>
        <source>Select Directory</source>
        <translation>Seleccionar carpeta</translation>
    </message>
    <message>
        <source>The name prefix cannot contain &quot;/&quot;, &quot;\&quot; or &quot;..&quot;: file names must stay in the output folder.</source>
        <translation>El prefijo no puede contener «/», «\» ni «..»: los archivos deben quedar en la carpeta de salida.</translation>
    </message>
    <message>
        <source>Images cannot be saved in %1: choose a folder you may write into.</source>
        <translation>No se pueden guardar imágenes en %1: elija una carpeta en la que pueda escribir.</translation>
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
        <translation>Capturar (Espacio)</translation>
    </message>
    <message>
        <source>Turn the document view left</source>
        <translation>Girar la vista del documento a la izquierda</translation>
    </message>
    <message>
        <source>Turn the document view right</source>
        <translation>Girar la vista del documento a la derecha</translation>
    </message>
    <message>
        <source>Stop timed capture</source>
        <translation>Detener la captura temporizada</translation>
    </message>
    <message>
        <source>Notice</source>
        <translation>Aviso</translation>
    </message>
    <message>
        <source>Unable to load camera related components. Please close this software.</source>
        <translation>No se pueden cargar los componentes de la cámara. Cierre el programa.</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Abrir</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>These images could not be prepared for text recognition:
%1</source>
        <translation>Estas imágenes no se pudieron preparar para el reconocimiento de texto:
%1</translation>
    </message>
    <message>
        <source>The text recognition program could not be started:
%1</source>
        <translation>No se pudo iniciar el programa de reconocimiento de texto:
%1</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Can not load ZELK_CamCtl.dll!</source>
        <translation>¡No se puede cargar ZELK_CamCtl.dll!</translation>
    </message>
    <message>
        <source>Failure to initialize library</source>
        <translation>No se pudo inicializar la biblioteca</translation>
    </message>
    <message>
        <source>Can not find vice camera</source>
        <translation>No se encuentra la cámara secundaria</translation>
    </message>
    <message>
        <source>Failure to start preview</source>
        <translation>No se pudo iniciar la vista previa</translation>
    </message>
    <message>
        <source>The camera &quot;%1&quot; was disconnected.</source>
        <translation>La cámara «%1» se ha desconectado.</translation>
    </message>
    <message>
        <source>Could not save %1</source>
        <translation>No se pudo guardar %1</translation>
    </message>
    <message>
        <source>The output folder %1 cannot be used</source>
        <translation>No se puede usar la carpeta de salida %1</translation>
    </message>
    <message>
        <source>The settings file held no settings and is kept as %1</source>
        <translation>El archivo de configuración no contenía ajustes y se conserva como %1</translation>
    </message>
    <message>
        <source>the defaults are used</source>
        <translation>se usan los valores predeterminados</translation>
    </message>
    <message>
        <source>Unsaved results</source>
        <translation>Resultados sin guardar</translation>
    </message>
    <message>
        <source>The results on the tiles have not been saved. Quit and give them up?</source>
        <translation>Los resultados de las miniaturas no se han guardado. ¿Salir y descartarlos?</translation>
    </message>
    <message>
        <source>Saving...</source>
        <translation>Guardando...</translation>
    </message>
    <message>
        <source>Saved %1</source>
        <translation>%1 guardado</translation>
    </message>
    <message numerus="yes">
        <source>Copied %n file(s)</source>
        <translation>
            <numerusform>%n archivo copiado</numerusform>
            <numerusform>%n archivos copiados</numerusform>
        </translation>
    </message>
    <message>
        <source>Could not print %1</source>
        <translation>No se pudo imprimir en %1</translation>
    </message>
    <message>
        <source>the printer did not start</source>
        <translation>la impresora no empezó</translation>
    </message>
    <message numerus="yes">
        <source>Sent %n page(s) to the printer</source>
        <translation>
            <numerusform>%n página enviada a la impresora</numerusform>
            <numerusform>%n páginas enviadas a la impresora</numerusform>
        </translation>
    </message>
    <message>
        <source>Auto capture: waiting for a page</source>
        <translation>Captura automática: esperando una página</translation>
    </message>
    <message>
        <source>Auto capture: hold still (%1 %)</source>
        <translation>Captura automática: no mover (%1 %)</translation>
    </message>
    <message>
        <source>Auto capture: taken, turn the page</source>
        <translation>Captura automática: capturada, pase la página</translation>
    </message>
</context>
<context>
    <name>SettingsZone</name>
    <message>
        <source>Camera</source>
        <translation>Cámara</translation>
    </message>
    <message>
        <source>Img Set</source>
        <translation>Imagen</translation>
    </message>
    <message>
        <source>Image list</source>
        <translation>Lista</translation>
    </message>
    <message>
        <source>Devices:</source>
        <translation>Dispositivo:</translation>
    </message>
    <message>
        <source>Resolution:</source>
        <translation>Resolución:</translation>
    </message>
    <message>
        <source>Format:</source>
        <translation>Formato:</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Abrir</translation>
    </message>
    <message>
        <source>Brightness:</source>
        <translation>Brillo:</translation>
    </message>
    <message>
        <source>Contrast:</source>
        <translation>Contraste:</translation>
    </message>
    <message>
        <source>Saturation:</source>
        <translation>Saturación:</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Restablecer</translation>
    </message>
    <message>
        <source>Focus</source>
        <translation>Enfocar</translation>
    </message>
    <message>
        <source>Open Vice Cam</source>
        <translation>Abrir cámara 2</translation>
    </message>
    <message>
        <source>Merge Sub Cam</source>
        <translation>Superponer cámara 2</translation>
    </message>
    <message>
        <source>LeftUp</source>
        <translation>Arriba izq.</translation>
    </message>
    <message>
        <source>RightUp</source>
        <translation>Arriba der.</translation>
    </message>
    <message>
        <source>LeftDown</source>
        <translation>Abajo izq.</translation>
    </message>
    <message>
        <source>RightDown</source>
        <translation>Abajo der.</translation>
    </message>
    <message>
        <source>Position:</source>
        <translation>Posición:</translation>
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
        <translation>Temporizador:</translation>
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
        <translation>Fecha y hora</translation>
    </message>
    <message>
        <source>Index</source>
        <translation>Número</translation>
    </message>
    <message>
        <source>TimeDate&amp;Index</source>
        <translation>Fecha y número</translation>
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
        <translation>Nombre:</translation>
    </message>
    <message>
        <source>Named prefix:</source>
        <translation>Prefijo:</translation>
    </message>
    <message>
        <source>JPG Compress rate:</source>
        <translation>Calidad JPG:</translation>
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
        <translation>Giro predeterminado en modo documento</translation>
    </message>
    <message>
        <source>Img Rotate:</source>
        <translation>Giro:</translation>
    </message>
    <message>
        <source>Select the watermark type:</source>
        <translation>Tipo de marca de agua:</translation>
    </message>
    <message>
        <source>Date watermark</source>
        <translation>Fecha</translation>
    </message>
    <message>
        <source>Text watermark</source>
        <translation>Texto</translation>
    </message>
    <message>
        <source>Img Watermark</source>
        <translation>Imagen</translation>
    </message>
    <message>
        <source>No Watermark</source>
        <translation>Ninguna</translation>
    </message>
    <message>
        <source>Content:</source>
        <translation>Contenido:</translation>
    </message>
    <message>
        <source>Pleas input watermark content</source>
        <translation>Texto de la marca de agua</translation>
    </message>
    <message>
        <source>Right&amp;Down</source>
        <translation>Abajo der.</translation>
    </message>
    <message>
        <source>Left&amp;Up</source>
        <translation>Arriba izq.</translation>
    </message>
    <message>
        <source>Left&amp;Cetner</source>
        <translation>Centro izq.</translation>
    </message>
    <message>
        <source>Left&amp;Down</source>
        <translation>Abajo izq.</translation>
    </message>
    <message>
        <source>Center&amp;Up</source>
        <translation>Arriba centro</translation>
    </message>
    <message>
        <source>Center</source>
        <translation>Centro</translation>
    </message>
    <message>
        <source>Center&amp;Down</source>
        <translation>Abajo centro</translation>
    </message>
    <message>
        <source>Right&amp;Up</source>
        <translation>Arriba der.</translation>
    </message>
    <message>
        <source>Right&amp;Center</source>
        <translation>Centro der.</translation>
    </message>
    <message>
        <source>Color:</source>
        <translation>Color:</translation>
    </message>
    <message>
        <source>Select Color</source>
        <translation>Elegir color</translation>
    </message>
    <message>
        <source>Opacity:</source>
        <translation>Opacidad:</translation>
    </message>
    <message>
        <source>Size:</source>
        <translation>Tamaño:</translation>
    </message>
    <message>
        <source>Picture:</source>
        <translation>Imagen:</translation>
    </message>
    <message>
        <source>Choose</source>
        <translation>Elegir</translation>
    </message>
    <message>
        <source>Text Size:</source>
        <translation>Tamaño:</translation>
    </message>
    <message>
        <source>Img Path:</source>
        <translation>Carpeta:</translation>
    </message>
    <message>
        <source>Open folder</source>
        <translation>Abrir carpeta</translation>
    </message>
    <message>
        <source>Change folder</source>
        <translation>Cambiar carpeta</translation>
    </message>
</context>
<context>
    <name>TitleBar</name>
    <message>
        <source>Language</source>
        <translation>Idioma</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Acerca de</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Minimizar</translation>
    </message>
    <message>
        <source>Maximize</source>
        <translation>Maximizar</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Restaurar</translation>
    </message>
</context>
</TS>
