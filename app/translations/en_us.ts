<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>AboutBox</name>
    <message>
        <source>not available</source>
        <translation>not available</translation>
    </message>
    <message>
        <source>Image processing library: %1</source>
        <translation>Image processing library: %1</translation>
    </message>
    <message>
        <source>About</source>
        <translation>About</translation>
    </message>
</context>
<context>
    <name>CCameraPreview</name>
    <message>
        <source>Finding device...</source>
        <translation>Finding device...</translation>
    </message>
    <message>
        <source>Opening Device...</source>
        <translation>Opening Device...</translation>
    </message>
    <message>
        <source>The camera was disconnected.
The picture comes back when it is connected again.</source>
        <translation>The camera was disconnected.
The picture comes back when it is connected again.</translation>
    </message>
</context>
<context>
    <name>CPreConfigBar</name>
    <message>
        <source>Doc</source>
        <translation>Doc</translation>
    </message>
    <message>
        <source>Id Card</source>
        <translation>Id Card</translation>
    </message>
    <message>
        <source>Sheet</source>
        <translation>Sheet</translation>
    </message>
    <message>
        <source>Book</source>
        <translation>Book</translation>
    </message>
    <message>
        <source>Original</source>
        <translation>Original</translation>
    </message>
    <message>
        <source>Auto Cutting</source>
        <translation>Auto Cutting</translation>
    </message>
    <message>
        <source>Optimization</source>
        <translation>Optimization</translation>
    </message>
    <message>
        <source>Gray</source>
        <translation>Gray</translation>
    </message>
    <message>
        <source>Save Directly</source>
        <translation>Save directly</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Positive</source>
        <translation>Front</translation>
    </message>
    <message>
        <source>Negtive</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>Person</source>
        <translation>Person</translation>
    </message>
    <message>
        <source>Selected image rotates 180</source>
        <translation>Selected image rotates 180</translation>
    </message>
    <message>
        <source>Exchange</source>
        <translation>Exchange</translation>
    </message>
    <message>
        <source>Automatic identification of ID</source>
        <translation>Automatic identification of ID</translation>
    </message>
    <message>
        <source>Matches</source>
        <translation>Matches</translation>
    </message>
    <message>
        <source>Save with portrait</source>
        <translation>Save with portrait</translation>
    </message>
    <message>
        <source>Identity card automatically corrects</source>
        <translation>Identity card automatically corrects</translation>
    </message>
    <message>
        <source>Merge</source>
        <translation>Merge</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>Name the QR code content</source>
        <translation>Name the QR code content</translation>
    </message>
    <message>
        <source>Automatically record QR code content</source>
        <translation>Automatically record QR code content</translation>
    </message>
    <message>
        <source>QR code.. ...</source>
        <translation>QR code.. ...</translation>
    </message>
    <message>
        <source>SaveDirectly</source>
        <translation>Save directly</translation>
    </message>
    <message>
        <source>Pre Page</source>
        <translation>Pre Page</translation>
    </message>
    <message>
        <source>Next Page</source>
        <translation>Next Page</translation>
    </message>
    <message>
        <source>Automatic flattening</source>
        <translation>Automatic flattening</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Color</translation>
    </message>
    <message>
        <source>Merge left and right pages</source>
        <translation>Merge left and right pages</translation>
    </message>
    <message>
        <source>Save directly</source>
        <translation>Save directly</translation>
    </message>
    <message>
        <source>Auto capture</source>
        <translation>Auto capture</translation>
    </message>
</context>
<context>
    <name>CViceCamPreview</name>
    <message>
        <source>Open...</source>
        <translation>Open...</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>Loading...</translation>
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
        <translation>No Available Device</translation>
    </message>
    <message>
        <source>No Available Resolution!</source>
        <translation>No Available Resolution!</translation>
    </message>
    <message>
        <source>Failure to start preview</source>
        <translation>Failure to start preview</translation>
    </message>
    <message>
        <source>Main camera error</source>
        <translation>Main camera error</translation>
    </message>
    <message>
        <source>Main Camera is not running</source>
        <translation>Main Camera is not running</translation>
    </message>
    <message>
        <source>error</source>
        <translation>error</translation>
    </message>
    <message>
        <source>No face</source>
        <translation>No face</translation>
    </message>
    <message>
        <source>Result:</source>
        <translation>Result:</translation>
    </message>
</context>
<context>
    <name>Dialog_ImagesOutPut</name>
    <message>
        <source>导出PDF</source>
        <translation>Export PDF</translation>
    </message>
    <message>
        <source>导出Word</source>
        <translation>Export Word</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>请添加需要导出的图片:</source>
        <translation>Please add the images to export:</translation>
    </message>
    <message>
        <source>添加需要导出的图片</source>
        <translation>Add images to export</translation>
    </message>
    <message>
        <source>从列表中删除指定图片</source>
        <translation>Remove the selected images from the list</translation>
    </message>
    <message>
        <source>上移位置</source>
        <translation>Move up</translation>
    </message>
    <message>
        <source>下移位置</source>
        <translation>Move down</translation>
    </message>
    <message>
        <source>清空列表</source>
        <translation>Clear list</translation>
    </message>
    <message>
        <source>右转图片</source>
        <translation>Rotate image right</translation>
    </message>
    <message>
        <source>当前文档生成的路径</source>
        <translation>Folder of the generated document</translation>
    </message>
    <message>
        <source>改变文件夹</source>
        <translation>Change folder</translation>
    </message>
    <message>
        <source>将导出的文件保存在其它的位置</source>
        <translation>Save the exported file somewhere else</translation>
    </message>
    <message>
        <source>一键生成</source>
        <translation>Generate</translation>
    </message>
    <message>
        <source>Out put to PDF</source>
        <translation>Output to PDF</translation>
    </message>
    <message>
        <source>Output to Word</source>
        <translation>Output to Word</translation>
    </message>
    <message>
        <source>文件已存在, 改用: %1</source>
        <translation>File already exists, using: %1</translation>
    </message>
    <message>
        <source>正在生成...</source>
        <translation>Generating...</translation>
    </message>
    <message>
        <source>已生成: %1</source>
        <translation>Generated: %1</translation>
    </message>
    <message>
        <source>生成失败</source>
        <translation>Generation failed</translation>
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
        <translation>TextLabel</translation>
    </message>
</context>
<context>
    <name>HelpLine</name>
    <message>
        <source>Dismiss this message</source>
        <translation>Dismiss this message</translation>
    </message>
    <message>
        <source>Click Open Help Center for more information...</source>
        <translation>Click Open Help Center for more information...</translation>
    </message>
</context>
<context>
    <name>HelpTip</name>
    <message>
        <source>Pay attention to light to avoid excessive light or too dark light</source>
        <translation>Pay attention to light to avoid excessive light or too dark light</translation>
    </message>
    <message>
        <source>When scanning a document, place the document within the camera&apos;s shooting range.</source>
        <translation>When scanning a document, place the document within the camera&apos;s shooting range.</translation>
    </message>
    <message>
        <source>Place the document within the camera&apos;s shooting range</source>
        <translation>Place the document within the camera&apos;s shooting range</translation>
    </message>
    <message>
        <source>If you cannot find the target area, you can manually adjust the screen brightness</source>
        <translation>If you cannot find the target area, you can manually adjust the screen brightness</translation>
    </message>
    <message>
        <source>The software can choose the scanning mode, according to the actual needs and the actual effect selection mode</source>
        <translation>The software can choose the scanning mode, according to the actual needs and the actual effect selection mode</translation>
    </message>
    <message>
        <source>Click the scan button in the lower right corner of the software to complete the scan operation</source>
        <translation>Click the scan button in the lower right corner of the software to complete the scan operation</translation>
    </message>
    <message>
        <source>The right side of the software can directly view the scanned image</source>
        <translation>The right side of the software can directly view the scanned image</translation>
    </message>
    <message>
        <source>When scanning books, please open the books naturally to avoid artificial folds</source>
        <translation>When scanning books, please open the books naturally to avoid artificial folds</translation>
    </message>
    <message>
        <source>After the target area is stable, click the scan button</source>
        <translation>After the target area is stable, click the scan button</translation>
    </message>
    <message>
        <source>After the scan is completed, you can manually rotate the image according to the actual needs and processing results</source>
        <translation>After the scan is completed, you can manually rotate the image according to the actual needs and processing results</translation>
    </message>
    <message>
        <source>After the scan is completed, it can be saved independently, or it can be saved to A4 size paper for easy printing.</source>
        <translation>After the scan is completed, it can be saved independently, or it can be saved to A4 size paper for easy printing.</translation>
    </message>
    <message>
        <source>If there is a qr code in the document, the software will automatically identify the qr code.</source>
        <translation>If there is a qr code in the document, the software will automatically identify the qr code.</translation>
    </message>
    <message>
        <source>Please remove the glasses when shooting.</source>
        <translation>Please remove the glasses when shooting.</translation>
    </message>
    <message>
        <source>Face straight to attached camera.</source>
        <translation>Face straight to attached camera.</translation>
    </message>
    <message>
        <source>The contrast values are displayed in real time under the software.</source>
        <translation>The contrast values are displayed in real time under the software.</translation>
    </message>
    <message>
        <source>Please check whether the computer is connected to the equipment properly.</source>
        <translation>Please check whether the computer is connected to the equipment properly.</translation>
    </message>
    <message>
        <source>Check whether the device exists in the computer device manager -&gt; image device.</source>
        <translation>Check that the system lists the camera (for example with &quot;lsusb&quot; or &quot;v4l2-ctl --list-devices&quot;).</translation>
    </message>
    <message>
        <source>Check to see if there is any third-party software that takes up the camera.</source>
        <translation>Check to see if there is any third-party software that takes up the camera.</translation>
    </message>
    <message>
        <source>If you still can&apos;t handle it, please contact the manufacturer</source>
        <translation>If you still can&apos;t handle it, please contact the manufacturer</translation>
    </message>
    <message>
        <source>Pictures in the list bar can be exported to PDF,WORD and other formats.</source>
        <translation>Pictures in the list bar can be exported to PDF,WORD and other formats.</translation>
    </message>
</context>
<context>
    <name>ImageList</name>
    <message>
        <source>Select All</source>
        <translation>Select All</translation>
    </message>
    <message>
        <source>UnSelect</source>
        <translation>UnSelect</translation>
    </message>
    <message>
        <source>Delect Selectd Items</source>
        <translation>Delete Selected Items</translation>
    </message>
    <message>
        <source>Output to Pdf</source>
        <translation>Output to Pdf</translation>
    </message>
    <message>
        <source>Output to Word</source>
        <translation>Output to Word</translation>
    </message>
    <message>
        <source>OCR</source>
        <translation>OCR</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copy</translation>
    </message>
</context>
<context>
    <name>ImageSettings</name>
    <message>
        <source>Select Image File</source>
        <translation>Select Image File</translation>
    </message>
    <message>
        <source>Select Directory</source>
        <translation>Select Directory</translation>
    </message>
    <message>
        <source>The name prefix cannot contain &quot;/&quot;, &quot;\&quot; or &quot;..&quot;: file names must stay in the output folder.</source>
        <translation>The name prefix cannot contain &quot;/&quot;, &quot;\&quot; or &quot;..&quot;: file names must stay in the output folder.</translation>
    </message>
    <message>
        <source>Images cannot be saved in %1: choose a folder you may write into.</source>
        <translation>Images cannot be saved in %1: choose a folder you may write into.</translation>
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
        <translation>Take a photo (Space)</translation>
    </message>
    <message>
        <source>Turn the document view left</source>
        <translation>Turn the document view left</translation>
    </message>
    <message>
        <source>Turn the document view right</source>
        <translation>Turn the document view right</translation>
    </message>
    <message>
        <source>Stop timed capture</source>
        <translation>Stop timed capture</translation>
    </message>
    <message>
        <source>Notice</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>Unable to load camera related components. Please close this software.</source>
        <translation>Unable to load camera related components. Please close this software.</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>These images could not be prepared for text recognition:
%1</source>
        <translation>These images could not be prepared for text recognition:
%1</translation>
    </message>
    <message>
        <source>The text recognition program could not be started:
%1</source>
        <translation>The text recognition program could not be started:
%1</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Can not load ZELK_CamCtl.dll!</source>
        <translation>Cannot load the camera library ZELK_CamCtl.so!</translation>
    </message>
    <message>
        <source>Failure to initialize library</source>
        <translation>Failure to initialize library</translation>
    </message>
    <message>
        <source>Can not find vice camera</source>
        <translation>Can not find vice camera</translation>
    </message>
    <message>
        <source>Failure to start preview</source>
        <translation>Failure to start preview</translation>
    </message>
    <message>
        <source>The camera &quot;%1&quot; was disconnected.</source>
        <translation>The camera &quot;%1&quot; was disconnected.</translation>
    </message>
    <message>
        <source>Could not save %1</source>
        <translation>Could not save %1</translation>
    </message>
    <message>
        <source>The output folder %1 cannot be used</source>
        <translation>The output folder %1 cannot be used</translation>
    </message>
    <message>
        <source>The settings file held no settings and is kept as %1</source>
        <translation>The settings file held no settings and is kept as %1</translation>
    </message>
    <message>
        <source>the defaults are used</source>
        <translation>the defaults are used</translation>
    </message>
    <message>
        <source>Unsaved results</source>
        <translation>Unsaved results</translation>
    </message>
    <message>
        <source>The results on the tiles have not been saved. Quit and give them up?</source>
        <translation>The results on the tiles have not been saved. Quit and give them up?</translation>
    </message>
    <message>
        <source>Saving...</source>
        <translation>Saving...</translation>
    </message>
    <message>
        <source>Saved %1</source>
        <translation>Saved %1</translation>
    </message>
    <message numerus="yes">
        <source>Copied %n file(s)</source>
        <translation>
            <numerusform>Copied %n file</numerusform>
            <numerusform>Copied %n files</numerusform>
        </translation>
    </message>
    <message>
        <source>Could not print %1</source>
        <translation>Could not print %1</translation>
    </message>
    <message>
        <source>the printer did not start</source>
        <translation>the printer did not start</translation>
    </message>
    <message numerus="yes">
        <source>Sent %n page(s) to the printer</source>
        <translation>
            <numerusform>Sent %n page to the printer</numerusform>
            <numerusform>Sent %n pages to the printer</numerusform>
        </translation>
    </message>
    <message>
        <source>Auto capture: waiting for a page</source>
        <translation>Auto capture: waiting for a page</translation>
    </message>
    <message>
        <source>Auto capture: hold still (%1 %)</source>
        <translation>Auto capture: hold still (%1 %)</translation>
    </message>
    <message>
        <source>Auto capture: taken, turn the page</source>
        <translation>Auto capture: taken, turn the page</translation>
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
        <translation>Img Set</translation>
    </message>
    <message>
        <source>Image list</source>
        <translation>Image list</translation>
    </message>
    <message>
        <source>Devices:</source>
        <translation>Devices:</translation>
    </message>
    <message>
        <source>Resolution:</source>
        <translation>Resolution:</translation>
    </message>
    <message>
        <source>Format:</source>
        <translation>Format:</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Brightness:</source>
        <translation>Brightness:</translation>
    </message>
    <message>
        <source>Contrast:</source>
        <translation>Contrast:</translation>
    </message>
    <message>
        <source>Saturation:</source>
        <translation>Saturation:</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>Focus</source>
        <translation>Focus</translation>
    </message>
    <message>
        <source>Open Vice Cam</source>
        <translation>Open Vice Cam</translation>
    </message>
    <message>
        <source>Merge Sub Cam</source>
        <translation>Merge Sub Cam</translation>
    </message>
    <message>
        <source>LeftUp</source>
        <translation>LeftUp</translation>
    </message>
    <message>
        <source>RightUp</source>
        <translation>RightUp</translation>
    </message>
    <message>
        <source>LeftDown</source>
        <translation>LeftDown</translation>
    </message>
    <message>
        <source>RightDown</source>
        <translation>RightDown</translation>
    </message>
    <message>
        <source>Position:</source>
        <translation>Position:</translation>
    </message>
    <message>
        <source>0S</source>
        <translation>0S</translation>
    </message>
    <message>
        <source>1S</source>
        <translation>1S</translation>
    </message>
    <message>
        <source>2S</source>
        <translation>2S</translation>
    </message>
    <message>
        <source>5S</source>
        <translation>5S</translation>
    </message>
    <message>
        <source>10S</source>
        <translation>10S</translation>
    </message>
    <message>
        <source>15S</source>
        <translation>15S</translation>
    </message>
    <message>
        <source>20S</source>
        <translation>20S</translation>
    </message>
    <message>
        <source>25S</source>
        <translation>25S</translation>
    </message>
    <message>
        <source>30S</source>
        <translation>30S</translation>
    </message>
    <message>
        <source>TakePhoto Timer:</source>
        <translation>TakePhoto Timer:</translation>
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
        <translation>Time&amp;Date</translation>
    </message>
    <message>
        <source>Index</source>
        <translation>Index</translation>
    </message>
    <message>
        <source>TimeDate&amp;Index</source>
        <translation>TimeDate&amp;Index</translation>
    </message>
    <message>
        <source>IMG</source>
        <translation>IMG</translation>
    </message>
    <message>
        <source>Img Format:</source>
        <translation>Img Format:</translation>
    </message>
    <message>
        <source>Name rule:</source>
        <translation>Name rule:</translation>
    </message>
    <message>
        <source>Named prefix:</source>
        <translation>Named prefix:</translation>
    </message>
    <message>
        <source>JPG Compress rate:</source>
        <translation>JPG Compress rate:</translation>
    </message>
    <message>
        <source>0</source>
        <translation>0</translation>
    </message>
    <message>
        <source>90</source>
        <translation>90</translation>
    </message>
    <message>
        <source>180</source>
        <translation>180</translation>
    </message>
    <message>
        <source>270</source>
        <translation>270</translation>
    </message>
    <message>
        <source>Default rotation angle in document mode</source>
        <translation>Default rotation angle in document mode</translation>
    </message>
    <message>
        <source>Img Rotate:</source>
        <translation>Img Rotate:</translation>
    </message>
    <message>
        <source>Select the watermark type:</source>
        <translation>Select the watermark type:</translation>
    </message>
    <message>
        <source>Date watermark</source>
        <translation>Date watermark</translation>
    </message>
    <message>
        <source>Text watermark</source>
        <translation>Text watermark</translation>
    </message>
    <message>
        <source>Img Watermark</source>
        <translation>Img Watermark</translation>
    </message>
    <message>
        <source>No Watermark</source>
        <translation>No Watermark</translation>
    </message>
    <message>
        <source>Content:</source>
        <translation>Content:</translation>
    </message>
    <message>
        <source>Pleas input watermark content</source>
        <translation>Please enter the watermark text</translation>
    </message>
    <message>
        <source>Right&amp;Down</source>
        <translation>Right&amp;Down</translation>
    </message>
    <message>
        <source>Left&amp;Up</source>
        <translation>Left&amp;Up</translation>
    </message>
    <message>
        <source>Left&amp;Cetner</source>
        <translation>Left&amp;Center</translation>
    </message>
    <message>
        <source>Left&amp;Down</source>
        <translation>Left&amp;Down</translation>
    </message>
    <message>
        <source>Center&amp;Up</source>
        <translation>Center&amp;Up</translation>
    </message>
    <message>
        <source>Center</source>
        <translation>Center</translation>
    </message>
    <message>
        <source>Center&amp;Down</source>
        <translation>Center&amp;Down</translation>
    </message>
    <message>
        <source>Right&amp;Up</source>
        <translation>Right&amp;Up</translation>
    </message>
    <message>
        <source>Right&amp;Center</source>
        <translation>Right&amp;Center</translation>
    </message>
    <message>
        <source>Color:</source>
        <translation>Color:</translation>
    </message>
    <message>
        <source>Select Color</source>
        <translation>Select Color</translation>
    </message>
    <message>
        <source>Opacity:</source>
        <translation>Opacity:</translation>
    </message>
    <message>
        <source>Size:</source>
        <translation>Size:</translation>
    </message>
    <message>
        <source>Picture:</source>
        <translation>Picture:</translation>
    </message>
    <message>
        <source>Choose</source>
        <translation>Choose</translation>
    </message>
    <message>
        <source>Text Size:</source>
        <translation>Text Size:</translation>
    </message>
    <message>
        <source>Img Path:</source>
        <translation>Img Path:</translation>
    </message>
    <message>
        <source>Open folder</source>
        <translation>Open folder</translation>
    </message>
    <message>
        <source>Change folder</source>
        <translation>Change folder</translation>
    </message>
</context>
<context>
    <name>TitleBar</name>
    <message>
        <source>Language</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>About</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Minimize</translation>
    </message>
    <message>
        <source>Maximize</source>
        <translation>Maximize</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Restore</translation>
    </message>
</context>
</TS>
