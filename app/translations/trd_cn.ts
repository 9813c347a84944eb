<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>AboutBox</name>
    <message>
        <source>not available</source>
        <translation>不可用</translation>
    </message>
    <message>
        <source>Image processing library: %1</source>
        <translation>影像處理函式庫：%1</translation>
    </message>
    <message>
        <source>About</source>
        <translation>關於</translation>
    </message>
</context>
<context>
    <name>CCameraPreview</name>
    <message>
        <source>Finding device...</source>
        <translation>正在尋找裝置...</translation>
    </message>
    <message>
        <source>Opening Device...</source>
        <translation>正在開啟裝置...</translation>
    </message>
    <message>
        <source>The camera was disconnected.
The picture comes back when it is connected again.</source>
        <translation>攝像頭已斷開連接。
重新連接後畫面會自動恢復。</translation>
    </message>
</context>
<context>
    <name>CPreConfigBar</name>
    <message>
        <source>Doc</source>
        <translation>文件</translation>
    </message>
    <message>
        <source>Id Card</source>
        <translation>身分證</translation>
    </message>
    <message>
        <source>Sheet</source>
        <translation>表單</translation>
    </message>
    <message>
        <source>Book</source>
        <translation>書籍</translation>
    </message>
    <message>
        <source>Original</source>
        <translation>原圖</translation>
    </message>
    <message>
        <source>Auto Cutting</source>
        <translation>自動裁切</translation>
    </message>
    <message>
        <source>Optimization</source>
        <translation>最佳化</translation>
    </message>
    <message>
        <source>Gray</source>
        <translation>灰階</translation>
    </message>
    <message>
        <source>Save Directly</source>
        <translation>直接儲存</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>儲存</translation>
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
        <translation>所選圖片旋轉180°</translation>
    </message>
    <message>
        <source>Exchange</source>
        <translation>交換</translation>
    </message>
    <message>
        <source>Automatic identification of ID</source>
        <translation>自動識別身分證</translation>
    </message>
    <message>
        <source>Matches</source>
        <translation>人證比對</translation>
    </message>
    <message>
        <source>Save with portrait</source>
        <translation>帶人像儲存</translation>
    </message>
    <message>
        <source>Identity card automatically corrects</source>
        <translation>身分證自動校正</translation>
    </message>
    <message>
        <source>Merge</source>
        <translation>合併</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>預覽</translation>
    </message>
    <message>
        <source>Name the QR code content</source>
        <translation>以QR碼內容命名</translation>
    </message>
    <message>
        <source>Automatically record QR code content</source>
        <translation>自動記錄QR碼內容</translation>
    </message>
    <message>
        <source>QR code.. ...</source>
        <translation>QR碼.. ...</translation>
    </message>
    <message>
        <source>SaveDirectly</source>
        <translation>直接儲存</translation>
    </message>
    <message>
        <source>Pre Page</source>
        <translation>左頁</translation>
    </message>
    <message>
        <source>Next Page</source>
        <translation>右頁</translation>
    </message>
    <message>
        <source>Automatic flattening</source>
        <translation>自動展平</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>彩色</translation>
    </message>
    <message>
        <source>Merge left and right pages</source>
        <translation>合併左右頁</translation>
    </message>
    <message>
        <source>Save directly</source>
        <translation>直接儲存</translation>
    </message>
    <message>
        <source>Auto capture</source>
        <translation>自動拍攝</translation>
    </message>
</context>
<context>
    <name>CViceCamPreview</name>
    <message>
        <source>Open...</source>
        <translation>正在開啟...</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>正在載入...</translation>
    </message>
    <message>
        <source>error 01</source>
        <translation>錯誤 01</translation>
    </message>
    <message>
        <source>error 02</source>
        <translation>錯誤 02</translation>
    </message>
    <message>
        <source>error 04</source>
        <translation>錯誤 04</translation>
    </message>
    <message>
        <source>ERROR 05</source>
        <translation>錯誤 05</translation>
    </message>
    <message>
        <source>No Available Device</source>
        <translation>沒有可用的裝置</translation>
    </message>
    <message>
        <source>No Available Resolution!</source>
        <translation>沒有可用的解析度！</translation>
    </message>
    <message>
        <source>Failure to start preview</source>
        <translation>無法啟動預覽</translation>
    </message>
    <message>
        <source>Main camera error</source>
        <translation>主攝影機錯誤</translation>
    </message>
    <message>
        <source>Main Camera is not running</source>
        <translation>主攝影機未執行</translation>
    </message>
    <message>
        <source>error</source>
        <translation>錯誤</translation>
    </message>
    <message>
        <source>No face</source>
        <translation>未偵測到人臉</translation>
    </message>
    <message>
        <source>Result:</source>
        <translation>結果：</translation>
    </message>
</context>
<context>
    <name>Dialog_ImagesOutPut</name>
    <message>
        <source>导出PDF</source>
        <translation>匯出PDF</translation>
    </message>
    <message>
        <source>导出Word</source>
        <translation>匯出Word</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>關閉</translation>
    </message>
    <message>
        <source>请添加需要导出的图片:</source>
        <translation>請新增需要匯出的圖片:</translation>
    </message>
    <message>
        <source>添加需要导出的图片</source>
        <translation>新增需要匯出的圖片</translation>
    </message>
    <message>
        <source>从列表中删除指定图片</source>
        <translation>從清單中刪除指定圖片</translation>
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
        <translation>清空清單</translation>
    </message>
    <message>
        <source>右转图片</source>
        <translation>右轉圖片</translation>
    </message>
    <message>
        <source>当前文档生成的路径</source>
        <translation>目前文件產生的路徑</translation>
    </message>
    <message>
        <source>改变文件夹</source>
        <translation>變更資料夾</translation>
    </message>
    <message>
        <source>将导出的文件保存在其它的位置</source>
        <translation>將匯出的檔案儲存在其他位置</translation>
    </message>
    <message>
        <source>一键生成</source>
        <translation>一鍵產生</translation>
    </message>
    <message>
        <source>Out put to PDF</source>
        <translation>匯出為PDF</translation>
    </message>
    <message>
        <source>Output to Word</source>
        <translation>匯出為Word</translation>
    </message>
    <message>
        <source>文件已存在, 改用: %1</source>
        <translation>檔案已存在，改用: %1</translation>
    </message>
    <message>
        <source>正在生成...</source>
        <translation>正在產生...</translation>
    </message>
    <message>
        <source>已生成: %1</source>
        <translation>已產生: %1</translation>
    </message>
    <message>
        <source>生成失败</source>
        <translation>產生失敗</translation>
    </message>
</context>
<context>
    <name>Dialog_Navigate</name>
    <message>
        <source>Dialog</source>
        <translation>對話框</translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation>文字</translation>
    </message>
</context>
<context>
    <name>HelpLine</name>
    <message>
        <source>Dismiss this message</source>
        <translation>關閉此訊息</translation>
    </message>
    <message>
        <source>Click Open Help Center for more information...</source>
        <translation>點擊開啟說明中心了解更多資訊...</translation>
    </message>
</context>
<context>
    <name>HelpTip</name>
    <message>
        <source>Pay attention to light to avoid excessive light or too dark light</source>
        <translation>注意光線，避免光線過強或過暗</translation>
    </message>
    <message>
        <source>When scanning a document, place the document within the camera&apos;s shooting range.</source>
        <translation>掃描文件時，請將文件放在攝影機的拍攝範圍內。</translation>
    </message>
    <message>
        <source>Place the document within the camera&apos;s shooting range</source>
        <translation>請將文件放在攝影機的拍攝範圍內</translation>
    </message>
    <message>
        <source>If you cannot find the target area, you can manually adjust the screen brightness</source>
        <translation>如果找不到目標區域，可以手動調整畫面亮度</translation>
    </message>
    <message>
        <source>The software can choose the scanning mode, according to the actual needs and the actual effect selection mode</source>
        <translation>可根據實際需要和實際效果選擇掃描模式</translation>
    </message>
    <message>
        <source>Click the scan button in the lower right corner of the software to complete the scan operation</source>
        <translation>點擊軟體右下角的掃描按鈕完成掃描</translation>
    </message>
    <message>
        <source>The right side of the software can directly view the scanned image</source>
        <translation>軟體右側可直接檢視掃描的圖片</translation>
    </message>
    <message>
        <source>When scanning books, please open the books naturally to avoid artificial folds</source>
        <translation>掃描書籍時，請自然翻開書本，避免人為摺痕</translation>
    </message>
    <message>
        <source>After the target area is stable, click the scan button</source>
        <translation>目標區域穩定後，點擊掃描按鈕</translation>
    </message>
    <message>
        <source>After the scan is completed, you can manually rotate the image according to the actual needs and processing results</source>
        <translation>掃描完成後，可根據實際需要和處理效果手動旋轉圖片</translation>
    </message>
    <message>
        <source>After the scan is completed, it can be saved independently, or it can be saved to A4 size paper for easy printing.</source>
        <translation>掃描完成後，可單獨儲存，也可儲存到A4紙上，方便列印。</translation>
    </message>
    <message>
        <source>If there is a qr code in the document, the software will automatically identify the qr code.</source>
        <translation>如果文件中有QR碼，軟體將自動辨識QR碼。</translation>
    </message>
    <message>
        <source>Please remove the glasses when shooting.</source>
        <translation>拍攝時請摘下眼鏡。</translation>
    </message>
    <message>
        <source>Face straight to attached camera.</source>
        <translation>請正對副攝影機。</translation>
    </message>
    <message>
        <source>The contrast values are displayed in real time under the software.</source>
        <translation>比對結果會在軟體下方即時顯示。</translation>
    </message>
    <message>
        <source>Please check whether the computer is connected to the equipment properly.</source>
        <translation>請檢查電腦與裝置是否正確連接。</translation>
    </message>
    <message>
        <source>Check whether the device exists in the computer device manager -&gt; image device.</source>
        <translation>請在電腦裝置管理員 -&gt; 影像裝置中檢查是否存在該裝置。</translation>
    </message>
    <message>
        <source>Check to see if there is any third-party software that takes up the camera.</source>
        <translation>請檢查是否有第三方軟體佔用攝影機。</translation>
    </message>
    <message>
        <source>If you still can&apos;t handle it, please contact the manufacturer</source>
        <translation>如果仍無法解決，請聯絡廠商</translation>
    </message>
    <message>
        <source>Pictures in the list bar can be exported to PDF,WORD and other formats.</source>
        <translation>清單欄中的圖片可匯出為PDF、WORD等格式。</translation>
    </message>
</context>
<context>
    <name>ImageList</name>
    <message>
        <source>Select All</source>
        <translation>全選</translation>
    </message>
    <message>
        <source>UnSelect</source>
        <translation>取消選取</translation>
    </message>
    <message>
        <source>Delect Selectd Items</source>
        <translation>刪除所選項目</translation>
    </message>
    <message>
        <source>Output to Pdf</source>
        <translation>匯出PDF</translation>
    </message>
    <message>
        <source>Output to Word</source>
        <translation>匯出Word</translation>
    </message>
    <message>
        <source>OCR</source>
        <translation>文字辨識</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>列印</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>複製</translation>
    </message>
</context>
<context>
    <name>ImageSettings</name>
    <message>
        <source>Select Image File</source>
        <translation>選擇圖片檔案</translation>
    </message>
    <message>
        <source>Select Directory</source>
        <translation>選擇資料夾</translation>
    </message>
    <message>
        <source>The name prefix cannot contain &quot;/&quot;, &quot;\&quot; or &quot;..&quot;: file names must stay in the output folder.</source>
        <translation>名稱前綴不能包含「/」、「\」或「..」：檔案必須保存在輸出資料夾中。</translation>
    </message>
    <message>
        <source>Images cannot be saved in %1: choose a folder you may write into.</source>
        <translation>無法在 %1 中儲存影像：請選擇可寫入的資料夾。</translation>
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
        <translation>拍攝（空白鍵）</translation>
    </message>
    <message>
        <source>Turn the document view left</source>
        <translation>文件檢視向左旋轉</translation>
    </message>
    <message>
        <source>Turn the document view right</source>
        <translation>文件檢視向右旋轉</translation>
    </message>
    <message>
        <source>Stop timed capture</source>
        <translation>停止定時拍攝</translation>
    </message>
    <message>
        <source>Notice</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Unable to load camera related components. Please close this software.</source>
        <translation>無法載入攝影機相關元件，請關閉本軟體。</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>開啟</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>關閉</translation>
    </message>
    <message>
        <source>These images could not be prepared for text recognition:
%1</source>
        <translation>以下圖片無法準備用於文字辨識：
%1</translation>
    </message>
    <message>
        <source>The text recognition program could not be started:
%1</source>
        <translation>無法啟動文字辨識程式：
%1</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>錯誤</translation>
    </message>
    <message>
        <source>Can not load ZELK_CamCtl.dll!</source>
        <translation>無法載入 ZELK_CamCtl.dll！</translation>
    </message>
    <message>
        <source>Failure to initialize library</source>
        <translation>無法初始化函式庫</translation>
    </message>
    <message>
        <source>Can not find vice camera</source>
        <translation>找不到副攝影機</translation>
    </message>
    <message>
        <source>Failure to start preview</source>
        <translation>無法啟動預覽</translation>
    </message>
    <message>
        <source>The camera &quot;%1&quot; was disconnected.</source>
        <translation>攝像頭「%1」已斷開連接。</translation>
    </message>
    <message>
        <source>Could not save %1</source>
        <translation>無法儲存 %1</translation>
    </message>
    <message>
        <source>The output folder %1 cannot be used</source>
        <translation>無法使用輸出資料夾 %1</translation>
    </message>
    <message>
        <source>The settings file held no settings and is kept as %1</source>
        <translation>設定檔中沒有設定，已保留為 %1</translation>
    </message>
    <message>
        <source>the defaults are used</source>
        <translation>將使用預設值</translation>
    </message>
    <message>
        <source>Unsaved results</source>
        <translation>未儲存的結果</translation>
    </message>
    <message>
        <source>The results on the tiles have not been saved. Quit and give them up?</source>
        <translation>縮圖中的結果尚未儲存。放棄並結束？</translation>
    </message>
    <message>
        <source>Saving...</source>
        <translation>正在儲存...</translation>
    </message>
    <message>
        <source>Saved %1</source>
        <translation>已儲存 %1</translation>
    </message>
    <message numerus="yes">
        <source>Copied %n file(s)</source>
        <translation>
            <numerusform>已複製 %n 個檔案</numerusform>
        </translation>
    </message>
    <message>
        <source>Could not print %1</source>
        <translation>無法在 %1 上列印</translation>
    </message>
    <message>
        <source>the printer did not start</source>
        <translation>印表機未啟動</translation>
    </message>
    <message numerus="yes">
        <source>Sent %n page(s) to the printer</source>
        <translation>
            <numerusform>已將 %n 頁傳送到印表機</numerusform>
        </translation>
    </message>
    <message>
        <source>Auto capture: waiting for a page</source>
        <translation>自動拍攝：等待頁面</translation>
    </message>
    <message>
        <source>Auto capture: hold still (%1 %)</source>
        <translation>自動拍攝：請保持不動（%1 %）</translation>
    </message>
    <message>
        <source>Auto capture: taken, turn the page</source>
        <translation>自動拍攝：已拍攝，請翻頁</translation>
    </message>
</context>
<context>
    <name>SettingsZone</name>
    <message>
        <source>Camera</source>
        <translation>攝影機</translation>
    </message>
    <message>
        <source>Img Set</source>
        <translation>影像設定</translation>
    </message>
    <message>
        <source>Image list</source>
        <translation>圖片列表</translation>
    </message>
    <message>
        <source>Devices:</source>
        <translation>裝置：</translation>
    </message>
    <message>
        <source>Resolution:</source>
        <translation>解析度：</translation>
    </message>
    <message>
        <source>Format:</source>
        <translation>格式：</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>開啟</translation>
    </message>
    <message>
        <source>Brightness:</source>
        <translation>亮度：</translation>
    </message>
    <message>
        <source>Contrast:</source>
        <translation>對比度：</translation>
    </message>
    <message>
        <source>Saturation:</source>
        <translation>飽和度：</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>重設</translation>
    </message>
    <message>
        <source>Focus</source>
        <translation>對焦</translation>
    </message>
    <message>
        <source>Open Vice Cam</source>
        <translation>開啟副攝影機</translation>
    </message>
    <message>
        <source>Merge Sub Cam</source>
        <translation>合成副攝影機</translation>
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
        <translation>定時拍攝：</translation>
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
        <translation>日期時間</translation>
    </message>
    <message>
        <source>Index</source>
        <translation>序號</translation>
    </message>
    <message>
        <source>TimeDate&amp;Index</source>
        <translation>日期時間+序號</translation>
    </message>
    <message>
        <source>IMG</source>
        <translation>IMG</translation>
    </message>
    <message>
        <source>Img Format:</source>
        <translation>圖片格式：</translation>
    </message>
    <message>
        <source>Name rule:</source>
        <translation>命名規則：</translation>
    </message>
    <message>
        <source>Named prefix:</source>
        <translation>名稱前綴：</translation>
    </message>
    <message>
        <source>JPG Compress rate:</source>
        <translation>JPG壓縮率：</translation>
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
        <translation>文件模式下的預設旋轉角度</translation>
    </message>
    <message>
        <source>Img Rotate:</source>
        <translation>圖片旋轉：</translation>
    </message>
    <message>
        <source>Select the watermark type:</source>
        <translation>選擇浮水印類型：</translation>
    </message>
    <message>
        <source>Date watermark</source>
        <translation>日期浮水印</translation>
    </message>
    <message>
        <source>Text watermark</source>
        <translation>文字浮水印</translation>
    </message>
    <message>
        <source>Img Watermark</source>
        <translation>圖片浮水印</translation>
    </message>
    <message>
        <source>No Watermark</source>
        <translation>無浮水印</translation>
    </message>
    <message>
        <source>Content:</source>
        <translation>內容：</translation>
    </message>
    <message>
        <source>Pleas input watermark content</source>
        <translation>請輸入浮水印內容</translation>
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
        <translation>置中</translation>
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
        <translation>顏色：</translation>
    </message>
    <message>
        <source>Select Color</source>
        <translation>選擇顏色</translation>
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
        <translation>圖片：</translation>
    </message>
    <message>
        <source>Choose</source>
        <translation>選擇</translation>
    </message>
    <message>
        <source>Text Size:</source>
        <translation>字型大小：</translation>
    </message>
    <message>
        <source>Img Path:</source>
        <translation>儲存路徑：</translation>
    </message>
    <message>
        <source>Open folder</source>
        <translation>開啟資料夾</translation>
    </message>
    <message>
        <source>Change folder</source>
        <translation>變更資料夾</translation>
    </message>
</context>
<context>
    <name>TitleBar</name>
    <message>
        <source>Language</source>
        <translation>語言</translation>
    </message>
    <message>
        <source>About</source>
        <translation>關於</translation>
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
        <translation>關閉</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>還原</translation>
    </message>
</context>
</TS>
