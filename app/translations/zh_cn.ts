<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>AboutBox</name>
    <message>
        <source>not available</source>
        <translation>不可用</translation>
    </message>
    <message>
        <source>Image processing library: %1</source>
        <translation>图像处理库：%1</translation>
    </message>
    <message>
        <source>About</source>
        <translation>关于</translation>
    </message>
</context>
<context>
    <name>CCameraPreview</name>
    <message>
        <source>Finding device...</source>
        <translation>正在查找设备...</translation>
    </message>
    <message>
        <source>Opening Device...</source>
        <translation>正在打开设备...</translation>
    </message>
    <message>
        <source>The camera was disconnected.
The picture comes back when it is connected again.</source>
        <translation>摄像头已断开连接。
重新连接后画面会自动恢复。</translation>
    </message>
</context>
<context>
    <name>CPreConfigBar</name>
    <message>
        <source>Doc</source>
        <translation>文档</translation>
    </message>
    <message>
        <source>Id Card</source>
        <translation>身份证</translation>
    </message>
    <message>
        <source>Sheet</source>
        <translation>表单</translation>
    </message>
    <message>
        <source>Book</source>
        <translation>书籍</translation>
    </message>
    <message>
        <source>Original</source>
        <translation>原图</translation>
    </message>
    <message>
        <source>Auto Cutting</source>
        <translation>自动裁切</translation>
    </message>
    <message>
        <source>Optimization</source>
        <translation>优化</translation>
    </message>
    <message>
        <source>Gray</source>
        <translation>灰度</translation>
    </message>
    <message>
        <source>Save Directly</source>
        <translation>直接保存</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Positive</source>
        <translation>正面</translation>
    </message>
    <message>
        <source>Negtive</source>
        <translation>反面</translation>
    </message>
    <message>
        <source>Person</source>
        <translation>人像</translation>
    </message>
    <message>
        <source>Selected image rotates 180</source>
        <translation>所选图片旋转180°</translation>
    </message>
    <message>
        <source>Exchange</source>
        <translation>交换</translation>
    </message>
    <message>
        <source>Automatic identification of ID</source>
        <translation>自动识别身份证</translation>
    </message>
    <message>
        <source>Matches</source>
        <translation>人证比对</translation>
    </message>
    <message>
        <source>Save with portrait</source>
        <translation>带人像保存</translation>
    </message>
    <message>
        <source>Identity card automatically corrects</source>
        <translation>身份证自动校正</translation>
    </message>
    <message>
        <source>Merge</source>
        <translation>合并</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>预览</translation>
    </message>
    <message>
        <source>Name the QR code content</source>
        <translation>以二维码内容命名</translation>
    </message>
    <message>
        <source>Automatically record QR code content</source>
        <translation>自动记录二维码内容</translation>
    </message>
    <message>
        <source>QR code.. ...</source>
        <translation>二维码.. ...</translation>
    </message>
    <message>
        <source>SaveDirectly</source>
        <translation>直接保存</translation>
    </message>
    <message>
        <source>Pre Page</source>
        <translation>左页</translation>
    </message>
    <message>
        <source>Next Page</source>
        <translation>右页</translation>
    </message>
    <message>
        <source>Automatic flattening</source>
        <translation>自动展平</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>彩色</translation>
    </message>
    <message>
        <source>Merge left and right pages</source>
        <translation>合并左右页</translation>
    </message>
    <message>
        <source>Save directly</source>
        <translation>直接保存</translation>
    </message>
    <message>
        <source>Auto capture</source>
        <translation>自动拍摄</translation>
    </message>
</context>
<context>
    <name>CViceCamPreview</name>
    <message>
        <source>Open...</source>
        <translation>正在打开...</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>正在加载...</translation>
    </message>
    <message>
        <source>error 01</source>
        <translation>错误 01</translation>
    </message>
    <message>
        <source>error 02</source>
        <translation>错误 02</translation>
    </message>
    <message>
        <source>error 04</source>
        <translation>错误 04</translation>
    </message>
    <message>
        <source>ERROR 05</source>
        <translation>错误 05</translation>
    </message>
    <message>
        <source>No Available Device</source>
        <translation>没有可用的设备</translation>
    </message>
    <message>
        <source>No Available Resolution!</source>
        <translation>没有可用的分辨率！</translation>
    </message>
    <message>
        <source>Failure to start preview</source>
        <translation>无法启动预览</translation>
    </message>
    <message>
        <source>Main camera error</source>
        <translation>主摄像头错误</translation>
    </message>
    <message>
        <source>Main Camera is not running</source>
        <translation>主摄像头未运行</translation>
    </message>
    <message>
        <source>error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>No face</source>
        <translation>未检测到人脸</translation>
    </message>
    <message>
        <source>Result:</source>
        <translation>结果：</translation>
    </message>
</context>
<context>
    <name>Dialog_ImagesOutPut</name>
    <message>
        <source>导出PDF</source>
        <translation>导出PDF</translation>
    </message>
    <message>
        <source>导出Word</source>
        <translation>导出Word</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>请添加需要导出的图片:</source>
        <translation>请添加需要导出的图片:</translation>
    </message>
    <message>
        <source>添加需要导出的图片</source>
        <translation>添加需要导出的图片</translation>
    </message>
    <message>
        <source>从列表中删除指定图片</source>
        <translation>从列表中删除指定图片</translation>
    </message>
    <message>
        <source>上移位置</source>
        <translation>上移位置</translation>
    </message>
    <message>
        <source>下移位置</source>
        <translation>下移位置</translation>
    </message>
    <message>
        <source>清空列表</source>
        <translation>清空列表</translation>
    </message>
    <message>
        <source>右转图片</source>
        <translation>右转图片</translation>
    </message>
    <message>
        <source>当前文档生成的路径</source>
        <translation>当前文档生成的路径</translation>
    </message>
    <message>
        <source>改变文件夹</source>
        <translation>改变文件夹</translation>
    </message>
    <message>
        <source>将导出的文件保存在其它的位置</source>
        <translation>将导出的文件保存在其它的位置</translation>
    </message>
    <message>
        <source>一键生成</source>
        <translation>一键生成</translation>
    </message>
    <message>
        <source>Out put to PDF</source>
        <translation>导出为PDF</translation>
    </message>
    <message>
        <source>Output to Word</source>
        <translation>导出为Word</translation>
    </message>
    <message>
        <source>文件已存在, 改用: %1</source>
        <translation>文件已存在, 改用: %1</translation>
    </message>
    <message>
        <source>正在生成...</source>
        <translation>正在生成...</translation>
    </message>
    <message>
        <source>已生成: %1</source>
        <translation>已生成: %1</translation>
    </message>
    <message>
        <source>生成失败</source>
        <translation>生成失败</translation>
    </message>
</context>
<context>
    <name>Dialog_Navigate</name>
    <message>
        <source>Dialog</source>
        <translation>对话框</translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation>文本</translation>
    </message>
</context>
<context>
    <name>HelpLine</name>
    <message>
        <source>Dismiss this message</source>
        <translation>关闭此消息</translation>
    </message>
    <message>
        <source>Click Open Help Center for more information...</source>
        <translation>点击打开帮助中心了解更多信息...</translation>
    </message>
</context>
<context>
    <name>HelpTip</name>
    <message>
        <source>Pay attention to light to avoid excessive light or too dark light</source>
        <translation>注意光线，避免光线过强或过暗</translation>
    </message>
    <message>
        <source>When scanning a document, place the document within the camera&apos;s shooting range.</source>
        <translation>扫描文档时，请将文档放在摄像头的拍摄范围内。</translation>
    </message>
    <message>
        <source>Place the document within the camera&apos;s shooting range</source>
        <translation>请将文档放在摄像头的拍摄范围内</translation>
    </message>
    <message>
        <source>If you cannot find the target area, you can manually adjust the screen brightness</source>
        <translation>如果找不到目标区域，可以手动调节画面亮度</translation>
    </message>
    <message>
        <source>The software can choose the scanning mode, according to the actual needs and the actual effect selection mode</source>
        <translation>可根据实际需要和实际效果选择扫描模式</translation>
    </message>
    <message>
        <source>Click the scan button in the lower right corner of the software to complete the scan operation</source>
        <translation>点击软件右下角的扫描按钮完成扫描</translation>
    </message>
    <message>
        <source>The right side of the software can directly view the scanned image</source>
        <translation>软件右侧可直接查看扫描的图片</translation>
    </message>
    <message>
        <source>When scanning books, please open the books naturally to avoid artificial folds</source>
        <translation>扫描书籍时，请自然翻开书本，避免人为折痕</translation>
    </message>
    <message>
        <source>After the target area is stable, click the scan button</source>
        <translation>目标区域稳定后，点击扫描按钮</translation>
    </message>
    <message>
        <source>After the scan is completed, you can manually rotate the image according to the actual needs and processing results</source>
        <translation>扫描完成后，可根据实际需要和处理效果手动旋转图片</translation>
    </message>
    <message>
        <source>After the scan is completed, it can be saved independently, or it can be saved to A4 size paper for easy printing.</source>
        <translation>扫描完成后，可单独保存，也可保存到A4纸上，方便打印。</translation>
    </message>
    <message>
        <source>If there is a qr code in the document, the software will automatically identify the qr code.</source>
        <translation>如果文档中有二维码，软件将自动识别二维码。</translation>
    </message>
    <message>
        <source>Please remove the glasses when shooting.</source>
        <translation>拍摄时请摘下眼镜。</translation>
    </message>
    <message>
        <source>Face straight to attached camera.</source>
        <translation>请正对副摄像头。</translation>
    </message>
    <message>
        <source>The contrast values are displayed in real time under the software.</source>
        <translation>比对结果会在软件下方实时显示。</translation>
    </message>
    <message>
        <source>Please check whether the computer is connected to the equipment properly.</source>
        <translation>请检查电脑与设备是否正确连接。</translation>
    </message>
    <message>
        <source>Check whether the device exists in the computer device manager -&gt; image device.</source>
        <translation>请在电脑设备管理器 -&gt; 图像设备中检查是否存在该设备。</translation>
    </message>
    <message>
        <source>Check to see if there is any third-party software that takes up the camera.</source>
        <translation>请检查是否有第三方软件占用摄像头。</translation>
    </message>
    <message>
        <source>If you still can&apos;t handle it, please contact the manufacturer</source>
        <translation>如果仍无法解决，请联系厂家</translation>
    </message>
    <message>
        <source>Pictures in the list bar can be exported to PDF,WORD and other formats.</source>
        <translation>列表栏中的图片可导出为PDF、WORD等格式。</translation>
    </message>
</context>
<context>
    <name>ImageList</name>
    <message>
        <source>Select All</source>
        <translation>全选</translation>
    </message>
    <message>
        <source>UnSelect</source>
        <translation>取消选择</translation>
    </message>
    <message>
        <source>Delect Selectd Items</source>
        <translation>删除所选项</translation>
    </message>
    <message>
        <source>Output to Pdf</source>
        <translation>导出PDF</translation>
    </message>
    <message>
        <source>Output to Word</source>
        <translation>导出Word</translation>
    </message>
    <message>
        <source>OCR</source>
        <translation>文字识别</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>打印</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>复制</translation>
    </message>
</context>
<context>
    <name>ImageSettings</name>
    <message>
        <source>Select Image File</source>
        <translation>选择图片文件</translation>
    </message>
    <message>
        <source>Select Directory</source>
        <translation>选择文件夹</translation>
    </message>
    <message>
        <source>The name prefix cannot contain &quot;/&quot;, &quot;\&quot; or &quot;..&quot;: file names must stay in the output folder.</source>
        <translation>名称前缀不能包含“/”、“\”或“..”：文件必须保存在输出文件夹中。</translation>
    </message>
    <message>
        <source>Images cannot be saved in %1: choose a folder you may write into.</source>
        <translation>无法在 %1 中保存图像：请选择可写入的文件夹。</translation>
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
        <translation>拍摄（空格键）</translation>
    </message>
    <message>
        <source>Turn the document view left</source>
        <translation>文档视图向左旋转</translation>
    </message>
    <message>
        <source>Turn the document view right</source>
        <translation>文档视图向右旋转</translation>
    </message>
    <message>
        <source>Stop timed capture</source>
        <translation>停止定时拍摄</translation>
    </message>
    <message>
        <source>Notice</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Unable to load camera related components. Please close this software.</source>
        <translation>无法加载摄像头相关组件，请关闭本软件。</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>These images could not be prepared for text recognition:
%1</source>
        <translation>以下图片无法准备用于文字识别：
%1</translation>
    </message>
    <message>
        <source>The text recognition program could not be started:
%1</source>
        <translation>无法启动文字识别程序：
%1</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Can not load ZELK_CamCtl.dll!</source>
        <translation>无法加载 ZELK_CamCtl.dll！</translation>
    </message>
    <message>
        <source>Failure to initialize library</source>
        <translation>无法初始化库</translation>
    </message>
    <message>
        <source>Can not find vice camera</source>
        <translation>找不到副摄像头</translation>
    </message>
    <message>
        <source>Failure to start preview</source>
        <translation>无法启动预览</translation>
    </message>
    <message>
        <source>The camera &quot;%1&quot; was disconnected.</source>
        <translation>摄像头“%1”已断开连接。</translation>
    </message>
    <message>
        <source>Could not save %1</source>
        <translation>无法保存 %1</translation>
    </message>
    <message>
        <source>The output folder %1 cannot be used</source>
        <translation>无法使用输出文件夹 %1</translation>
    </message>
    <message>
        <source>The settings file held no settings and is kept as %1</source>
        <translation>设置文件中没有设置，已保留为 %1</translation>
    </message>
    <message>
        <source>the defaults are used</source>
        <translation>将使用默认值</translation>
    </message>
    <message>
        <source>Unsaved results</source>
        <translation>未保存的结果</translation>
    </message>
    <message>
        <source>The results on the tiles have not been saved. Quit and give them up?</source>
        <translation>缩略图中的结果尚未保存。放弃并退出？</translation>
    </message>
    <message>
        <source>Saving...</source>
        <translation>正在保存...</translation>
    </message>
    <message>
        <source>Saved %1</source>
        <translation>已保存 %1</translation>
    </message>
    <message numerus="yes">
        <source>Copied %n file(s)</source>
        <translation>
            <numerusform>已复制 %n 个文件</numerusform>
        </translation>
    </message>
    <message>
        <source>Could not print %1</source>
        <translation>无法在 %1 上打印</translation>
    </message>
    <message>
        <source>the printer did not start</source>
        <translation>打印机未启动</translation>
    </message>
    <message numerus="yes">
        <source>Sent %n page(s) to the printer</source>
        <translation>
            <numerusform>已将 %n 页发送到打印机</numerusform>
        </translation>
    </message>
    <message>
        <source>Auto capture: waiting for a page</source>
        <translation>自动拍摄：等待页面</translation>
    </message>
    <message>
        <source>Auto capture: hold still (%1 %)</source>
        <translation>自动拍摄：请保持不动（%1 %）</translation>
    </message>
    <message>
        <source>Auto capture: taken, turn the page</source>
        <translation>自动拍摄：已拍摄，请翻页</translation>
    </message>
</context>
<context>
    <name>SettingsZone</name>
    <message>
        <source>Camera</source>
        <translation>摄像头</translation>
    </message>
    <message>
        <source>Img Set</source>
        <translation>图像设置</translation>
    </message>
    <message>
        <source>Image list</source>
        <translation>图片列表</translation>
    </message>
    <message>
        <source>Devices:</source>
        <translation>设备：</translation>
    </message>
    <message>
        <source>Resolution:</source>
        <translation>分辨率：</translation>
    </message>
    <message>
        <source>Format:</source>
        <translation>格式：</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>Brightness:</source>
        <translation>亮度：</translation>
    </message>
    <message>
        <source>Contrast:</source>
        <translation>对比度：</translation>
    </message>
    <message>
        <source>Saturation:</source>
        <translation>饱和度：</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>重置</translation>
    </message>
    <message>
        <source>Focus</source>
        <translation>对焦</translation>
    </message>
    <message>
        <source>Open Vice Cam</source>
        <translation>打开副摄像头</translation>
    </message>
    <message>
        <source>Merge Sub Cam</source>
        <translation>合成副摄像头</translation>
    </message>
    <message>
        <source>LeftUp</source>
        <translation>左上</translation>
    </message>
    <message>
        <source>RightUp</source>
        <translation>右上</translation>
    </message>
    <message>
        <source>LeftDown</source>
        <translation>左下</translation>
    </message>
    <message>
        <source>RightDown</source>
        <translation>右下</translation>
    </message>
    <message>
        <source>Position:</source>
        <translation>位置：</translation>
    </message>
    <message>
        <source>0S</source>
        <translation>0秒</translation>
    </message>
    <message>
        <source>1S</source>
        <translation>1秒</translation>
    </message>
    <message>
        <source>2S</source>
        <translation>2秒</translation>
    </message>
    <message>
        <source>5S</source>
        <translation>5秒</translation>
    </message>
    <message>
        <source>10S</source>
        <translation>10秒</translation>
    </message>
    <message>
        <source>15S</source>
        <translation>15秒</translation>
    </message>
    <message>
        <source>20S</source>
        <translation>20秒</translation>
    </message>
    <message>
        <source>25S</source>
        <translation>25秒</translation>
    </message>
    <message>
        <source>30S</source>
        <translation>30秒</translation>
    </message>
    <message>
        <source>TakePhoto Timer:</source>
        <translation>定时拍摄：</translation>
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
        <translation>日期时间</translation>
    </message>
    <message>
        <source>Index</source>
        <translation>序号</translation>
    </message>
    <message>
        <source>TimeDate&amp;Index</source>
        <translation>日期时间+序号</translation>
    </message>
    <message>
        <source>IMG</source>
        <translation>IMG</translation>
    </message>
    <message>
        <source>Img Format:</source>
        <translation>图片格式：</translation>
    </message>
    <message>
        <source>Name rule:</source>
        <translation>命名规则：</translation>
    </message>
    <message>
        <source>Named prefix:</source>
        <translation>名称前缀：</translation>
    </message>
    <message>
        <source>JPG Compress rate:</source>
        <translation>JPG压缩率：</translation>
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
        <translation>文档模式下的默认旋转角度</translation>
    </message>
    <message>
        <source>Img Rotate:</source>
        <translation>图片旋转：</translation>
    </message>
    <message>
        <source>Select the watermark type:</source>
        <translation>选择水印类型：</translation>
    </message>
    <message>
        <source>Date watermark</source>
        <translation>日期水印</translation>
    </message>
    <message>
        <source>Text watermark</source>
        <translation>文字水印</translation>
    </message>
    <message>
        <source>Img Watermark</source>
        <translation>图片水印</translation>
    </message>
    <message>
        <source>No Watermark</source>
        <translation>无水印</translation>
    </message>
    <message>
        <source>Content:</source>
        <translation>内容：</translation>
    </message>
    <message>
        <source>Pleas input watermark content</source>
        <translation>请输入水印内容</translation>
    </message>
    <message>
        <source>Right&amp;Down</source>
        <translation>右下</translation>
    </message>
    <message>
        <source>Left&amp;Up</source>
        <translation>左上</translation>
    </message>
    <message>
        <source>Left&amp;Cetner</source>
        <translation>左中</translation>
    </message>
    <message>
        <source>Left&amp;Down</source>
        <translation>左下</translation>
    </message>
    <message>
        <source>Center&amp;Up</source>
        <translation>中上</translation>
    </message>
    <message>
        <source>Center</source>
        <translation>居中</translation>
    </message>
    <message>
        <source>Center&amp;Down</source>
        <translation>中下</translation>
    </message>
    <message>
        <source>Right&amp;Up</source>
        <translation>右上</translation>
    </message>
    <message>
        <source>Right&amp;Center</source>
        <translation>右中</translation>
    </message>
    <message>
        <source>Color:</source>
        <translation>颜色：</translation>
    </message>
    <message>
        <source>Select Color</source>
        <translation>选择颜色</translation>
    </message>
    <message>
        <source>Opacity:</source>
        <translation>不透明度：</translation>
    </message>
    <message>
        <source>Size:</source>
        <translation>大小：</translation>
    </message>
    <message>
        <source>Picture:</source>
        <translation>图片：</translation>
    </message>
    <message>
        <source>Choose</source>
        <translation>选择</translation>
    </message>
    <message>
        <source>Text Size:</source>
        <translation>字号：</translation>
    </message>
    <message>
        <source>Img Path:</source>
        <translation>保存路径：</translation>
    </message>
    <message>
        <source>Open folder</source>
        <translation>打开文件夹</translation>
    </message>
    <message>
        <source>Change folder</source>
        <translation>更改文件夹</translation>
    </message>
</context>
<context>
    <name>TitleBar</name>
    <message>
        <source>Language</source>
        <translation>语言</translation>
    </message>
    <message>
        <source>About</source>
        <translation>关于</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>最小化</translation>
    </message>
    <message>
        <source>Maximize</source>
        <translation>最大化</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>还原</translation>
    </message>
</context>
</TS>
