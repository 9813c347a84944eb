<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>AboutBox</name>
    <message>
        <source>not available</source>
        <translation>利用不可</translation>
    </message>
    <message>
        <source>Image processing library: %1</source>
        <translation>画像処理ライブラリ: %1</translation>
    </message>
    <message>
        <source>About</source>
        <translation>バージョン情報</translation>
    </message>
</context>
<context>
    <name>CCameraPreview</name>
    <message>
        <source>Finding device...</source>
        <translation>デバイスを検索中...</translation>
    </message>
    <message>
        <source>Opening Device...</source>
        <translation>デバイスを開いています...</translation>
    </message>
    <message>
        <source>The camera was disconnected.
The picture comes back when it is connected again.</source>
        <translation>カメラの接続が切れました。
再接続すると映像が戻ります。</translation>
    </message>
</context>
<context>
    <name>CPreConfigBar</name>
    <message>
        <source>Doc</source>
        <translation>文書</translation>
    </message>
    <message>
        <source>Id Card</source>
        <translation>身分証</translation>
    </message>
    <message>
        <source>Sheet</source>
        <translation>シート</translation>
    </message>
    <message>
        <source>Book</source>
        <translation>書籍</translation>
    </message>
    <message>
        <source>Original</source>
        <translation>オリジナル</translation>
    </message>
    <message>
        <source>Auto Cutting</source>
        <translation>自動切り抜き</translation>
    </message>
    <message>
        <source>Optimization</source>
        <translation>最適化</translation>
    </message>
    <message>
        <source>Gray</source>
        <translation>グレー</translation>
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
        <translation>表面</translation>
    </message>
    <message>
        <source>Negtive</source>
        <translation>裏面</translation>
    </message>
    <message>
        <source>Person</source>
        <translation>顔写真</translation>
    </message>
    <message>
        <source>Selected image rotates 180</source>
        <translation>選択した画像を180°回転</translation>
    </message>
    <message>
        <source>Exchange</source>
        <translation>入れ替え</translation>
    </message>
    <message>
        <source>Automatic identification of ID</source>
        <translation>身分証を自動認識</translation>
    </message>
    <message>
        <source>Matches</source>
        <translation>照合</translation>
    </message>
    <message>
        <source>Save with portrait</source>
        <translation>顔写真付きで保存</translation>
    </message>
    <message>
        <source>Identity card automatically corrects</source>
        <translation>身分証を自動補正</translation>
    </message>
    <message>
        <source>Merge</source>
        <translation>結合</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>プレビュー</translation>
    </message>
    <message>
        <source>Name the QR code content</source>
        <translation>QRコード内容で命名</translation>
    </message>
    <message>
        <source>Automatically record QR code content</source>
        <translation>QRコード内容を自動記録</translation>
    </message>
    <message>
        <source>QR code.. ...</source>
        <translation>QRコード.. ...</translation>
    </message>
    <message>
        <source>SaveDirectly</source>
        <translation>直接保存</translation>
    </message>
    <message>
        <source>Pre Page</source>
        <translation>左ページ</translation>
    </message>
    <message>
        <source>Next Page</source>
        <translation>右ページ</translation>
    </message>
    <message>
        <source>Automatic flattening</source>
        <translation>自動平坦化</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>カラー</translation>
    </message>
    <message>
        <source>Merge left and right pages</source>
        <translation>左右ページを結合</translation>
    </message>
    <message>
        <source>Save directly</source>
        <translation>直接保存</translation>
    </message>
    <message>
        <source>Auto capture</source>
        <translation>自動撮影</translation>
    </message>
</context>
<context>
    <name>CViceCamPreview</name>
    <message>
        <source>Open...</source>
        <translation>開いています...</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>読み込み中...</translation>
    </message>
    <message>
        <source>error 01</source>
        <translation>エラー 01</translation>
    </message>
    <message>
        <source>error 02</source>
        <translation>エラー 02</translation>
    </message>
    <message>
        <source>error 04</source>
        <translation>エラー 04</translation>
    </message>
    <message>
        <source>ERROR 05</source>
        <translation>エラー 05</translation>
    </message>
    <message>
        <source>No Available Device</source>
        <translation>利用可能なデバイスがありません</translation>
    </message>
    <message>
        <source>No Available Resolution!</source>
        <translation>利用可能な解像度がありません!</translation>
    </message>
    <message>
        <source>Failure to start preview</source>
        <translation>プレビューを開始できません</translation>
    </message>
    <message>
        <source>Main camera error</source>
        <translation>メインカメラのエラー</translation>
    </message>
    <message>
        <source>Main Camera is not running</source>
        <translation>メインカメラが動作していません</translation>
    </message>
    <message>
        <source>error</source>
        <translation>エラー</translation>
    </message>
    <message>
        <source>No face</source>
        <translation>顔がありません</translation>
    </message>
    <message>
        <source>Result:</source>
        <translation>結果:</translation>
    </message>
</context>
<context>
    <name>Dialog_ImagesOutPut</name>
    <message>
        <source>导出PDF</source>
        <translation>PDFに出力</translation>
    </message>
    <message>
        <source>导出Word</source>
        <translation>Wordに出力</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>请添加需要导出的图片:</source>
        <translation>出力する画像を追加してください:</translation>
    </message>
    <message>
        <source>添加需要导出的图片</source>
        <translation>出力する画像を追加</translation>
    </message>
    <message>
        <source>从列表中删除指定图片</source>
        <translation>選択した画像をリストから削除</translation>
    </message>
    <message>
        <source>上移位置</source>
        <translation>上へ移動</translation>
    </message>
    <message>
        <source>下移位置</source>
        <translation>下へ移動</translation>
    </message>
    <message>
        <source>清空列表</source>
        <translation>リストをクリア</translation>
    </message>
    <message>
        <source>右转图片</source>
        <translation>画像を右に回転</translation>
    </message>
    <message>
        <source>当前文档生成的路径</source>
        <translation>生成する文書の保存先</translation>
    </message>
    <message>
        <source>改变文件夹</source>
        <translation>フォルダーを変更</translation>
    </message>
    <message>
        <source>将导出的文件保存在其它的位置</source>
        <translation>出力ファイルを別の場所に保存</translation>
    </message>
    <message>
        <source>一键生成</source>
        <translation>生成</translation>
    </message>
    <message>
        <source>Out put to PDF</source>
        <translation>PDFに出力</translation>
    </message>
    <message>
        <source>Output to Word</source>
        <translation>Wordに出力</translation>
    </message>
    <message>
        <source>文件已存在, 改用: %1</source>
        <translation>ファイルが既に存在するため、次を使用: %1</translation>
    </message>
    <message>
        <source>正在生成...</source>
        <translation>生成中...</translation>
    </message>
    <message>
        <source>已生成: %1</source>
        <translation>生成しました: %1</translation>
    </message>
    <message>
        <source>生成失败</source>
        <translation>生成に失敗しました</translation>
    </message>
</context>
<context>
    <name>Dialog_Navigate</name>
    <message>
        <source>Dialog</source>
        <translation>ダイアログ</translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation>テキスト</translation>
    </message>
</context>
<context>
    <name>HelpLine</name>
    <message>
        <source>Dismiss this message</source>
        <translation>このメッセージを閉じる</translation>
    </message>
    <message>
        <source>Click Open Help Center for more information...</source>
        <translation>詳しくはヘルプセンターを開いてください...</translation>
    </message>
</context>
<context>
    <name>HelpTip</name>
    <message>
        <source>Pay attention to light to avoid excessive light or too dark light</source>
        <translation>照明に注意し、明るすぎ・暗すぎを避けてください</translation>
    </message>
    <message>
        <source>When scanning a document, place the document within the camera&apos;s shooting range.</source>
        <translation>文書をスキャンするときは、カメラの撮影範囲内に置いてください。</translation>
    </message>
    <message>
        <source>Place the document within the camera&apos;s shooting range</source>
        <translation>文書をカメラの撮影範囲内に置いてください</translation>
    </message>
    <message>
        <source>If you cannot find the target area, you can manually adjust the screen brightness</source>
        <translation>対象領域が見つからない場合は、明るさを手動で調整してください</translation>
    </message>
    <message>
        <source>The software can choose the scanning mode, according to the actual needs and the actual effect selection mode</source>
        <translation>用途と仕上がりに応じてスキャンモードを選択できます</translation>
    </message>
    <message>
        <source>Click the scan button in the lower right corner of the software to complete the scan operation</source>
        <translation>右下のスキャンボタンをクリックしてスキャンします</translation>
    </message>
    <message>
        <source>The right side of the software can directly view the scanned image</source>
        <translation>スキャンした画像は右側で確認できます</translation>
    </message>
    <message>
        <source>When scanning books, please open the books naturally to avoid artificial folds</source>
        <translation>本は自然に開き、折り目を付けないでください</translation>
    </message>
    <message>
        <source>After the target area is stable, click the scan button</source>
        <translation>対象領域が安定したらスキャンボタンをクリックします</translation>
    </message>
    <message>
        <source>After the scan is completed, you can manually rotate the image according to the actual needs and processing results</source>
        <translation>スキャン後、必要に応じて画像を手動で回転できます</translation>
    </message>
    <message>
        <source>After the scan is completed, it can be saved independently, or it can be saved to A4 size paper for easy printing.</source>
        <translation>スキャン後は単独で保存するか、印刷しやすいA4用紙に保存できます。</translation>
    </message>
    <message>
        <source>If there is a qr code in the document, the software will automatically identify the qr code.</source>
        <translation>文書にQRコードがあれば自動的に認識します。</translation>
    </message>
    <message>
        <source>Please remove the glasses when shooting.</source>
        <translation>撮影時は眼鏡を外してください。</translation>
    </message>
    <message>
        <source>Face straight to attached camera.</source>
        <translation>サブカメラに正面を向けてください。</translation>
    </message>
    <message>
        <source>The contrast values are displayed in real time under the software.</source>
        <translation>照合結果はリアルタイムで表示されます。</translation>
    </message>
    <message>
        <source>Please check whether the computer is connected to the equipment properly.</source>
        <translation>デバイスがコンピューターに正しく接続されているか確認してください。</translation>
    </message>
    <message>
        <source>Check whether the device exists in the computer device manager -&gt; image device.</source>
        <translation>デバイスマネージャーの「イメージングデバイス」に表示されるか確認してください。</translation>
    </message>
    <message>
        <source>Check to see if there is any third-party software that takes up the camera.</source>
        <translation>他のソフトウェアがカメラを使用していないか確認してください。</translation>
    </message>
    <message>
        <source>If you still can&apos;t handle it, please contact the manufacturer</source>
        <translation>それでも解決しない場合は、メーカーにお問い合わせください</translation>
    </message>
    <message>
        <source>Pictures in the list bar can be exported to PDF,WORD and other formats.</source>
        <translation>リストの画像はPDF、Wordなどの形式に出力できます。</translation>
    </message>
</context>
<context>
    <name>ImageList</name>
    <message>
        <source>Select All</source>
        <translation>すべて選択</translation>
    </message>
    <message>
        <source>UnSelect</source>
        <translation>選択解除</translation>
    </message>
    <message>
        <source>Delect Selectd Items</source>
        <translation>選択項目を削除</translation>
    </message>
    <message>
        <source>Output to Pdf</source>
        <translation>PDFに出力</translation>
    </message>
    <message>
        <source>Output to Word</source>
        <translation>Wordに出力</translation>
    </message>
    <message>
        <source>OCR</source>
        <translation>OCR</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>印刷</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>コピー</translation>
    </message>
</context>
<context>
    <name>ImageSettings</name>
    <message>
        <source>Select Image File</source>
        <translation>画像ファイルを選択</translation>
    </message>
    <message>
        <source>Select Directory</source>
        <translation>フォルダーを選択</translation>
    </message>
    <message>
        <source>The name prefix cannot contain &quot;/&quot;, &quot;\&quot; or &quot;..&quot;: file names must stay in the output folder.</source>
        <translation>名前の接頭辞に「/」「\」「..」は使えません。ファイルは出力フォルダー内に保存されます。</translation>
    </message>
    <message>
        <source>Images cannot be saved in %1: choose a folder you may write into.</source>
        <translation>%1 に画像を保存できません。書き込み可能なフォルダーを選択してください。</translation>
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
        <translation>撮影 (Space)</translation>
    </message>
    <message>
        <source>Turn the document view left</source>
        <translation>文書ビューを左に回転</translation>
    </message>
    <message>
        <source>Turn the document view right</source>
        <translation>文書ビューを右に回転</translation>
    </message>
    <message>
        <source>Stop timed capture</source>
        <translation>タイマー撮影を停止</translation>
    </message>
    <message>
        <source>Notice</source>
        <translation>お知らせ</translation>
    </message>
    <message>
        <source>Unable to load camera related components. Please close this software.</source>
        <translation>カメラ関連のコンポーネントを読み込めません。ソフトウェアを終了してください。</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>開く</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>These images could not be prepared for text recognition:
%1</source>
        <translation>次の画像は文字認識用に準備できませんでした:
%1</translation>
    </message>
    <message>
        <source>The text recognition program could not be started:
%1</source>
        <translation>文字認識プログラムを起動できませんでした:
%1</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>エラー</translation>
    </message>
    <message>
        <source>Can not load ZELK_CamCtl.dll!</source>
        <translation>ZELK_CamCtl.dll を読み込めません!</translation>
    </message>
    <message>
        <source>Failure to initialize library</source>
        <translation>ライブラリを初期化できません</translation>
    </message>
    <message>
        <source>Can not find vice camera</source>
        <translation>サブカメラが見つかりません</translation>
    </message>
    <message>
        <source>Failure to start preview</source>
        <translation>プレビューを開始できません</translation>
    </message>
    <message>
        <source>The camera &quot;%1&quot; was disconnected.</source>
        <translation>カメラ「%1」の接続が切れました。</translation>
    </message>
    <message>
        <source>Could not save %1</source>
        <translation>%1 を保存できませんでした</translation>
    </message>
    <message>
        <source>The output folder %1 cannot be used</source>
        <translation>出力フォルダー %1 を使用できません</translation>
    </message>
    <message>
        <source>The settings file held no settings and is kept as %1</source>
        <translation>設定ファイルに設定が含まれていなかったため、%1 として保存しました</translation>
    </message>
    <message>
        <source>the defaults are used</source>
        <translation>既定値を使用します</translation>
    </message>
    <message>
        <source>Unsaved results</source>
        <translation>未保存の結果</translation>
    </message>
    <message>
        <source>The results on the tiles have not been saved. Quit and give them up?</source>
        <translation>タイルの結果はまだ保存されていません。破棄して終了しますか?</translation>
    </message>
    <message>
        <source>Saving...</source>
        <translation>保存中...</translation>
    </message>
    <message>
        <source>Saved %1</source>
        <translation>%1 を保存しました</translation>
    </message>
    <message numerus="yes">
        <source>Copied %n file(s)</source>
        <translation>
            <numerusform>%n 個のファイルをコピーしました</numerusform>
        </translation>
    </message>
    <message>
        <source>Could not print %1</source>
        <translation>%1 で印刷できませんでした</translation>
    </message>
    <message>
        <source>the printer did not start</source>
        <translation>プリンターが開始しませんでした</translation>
    </message>
    <message numerus="yes">
        <source>Sent %n page(s) to the printer</source>
        <translation>
            <numerusform>%n ページをプリンターに送信しました</numerusform>
        </translation>
    </message>
    <message>
        <source>Auto capture: waiting for a page</source>
        <translation>自動撮影：ページを待っています</translation>
    </message>
    <message>
        <source>Auto capture: hold still (%1 %)</source>
        <translation>自動撮影：動かさないでください（%1 %）</translation>
    </message>
    <message>
        <source>Auto capture: taken, turn the page</source>
        <translation>自動撮影：撮影しました。ページをめくってください</translation>
    </message>
</context>
<context>
    <name>SettingsZone</name>
    <message>
        <source>Camera</source>
        <translation>カメラ</translation>
    </message>
    <message>
        <source>Img Set</source>
        <translation>画像</translation>
    </message>
    <message>
        <source>Image list</source>
        <translation>画像リスト</translation>
    </message>
    <message>
        <source>Devices:</source>
        <translation>デバイス:</translation>
    </message>
    <message>
        <source>Resolution:</source>
        <translation>解像度:</translation>
    </message>
    <message>
        <source>Format:</source>
        <translation>形式:</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>開く</translation>
    </message>
    <message>
        <source>Brightness:</source>
        <translation>明るさ:</translation>
    </message>
    <message>
        <source>Contrast:</source>
        <translation>コントラスト:</translation>
    </message>
    <message>
        <source>Saturation:</source>
        <translation>彩度:</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>リセット</translation>
    </message>
    <message>
        <source>Focus</source>
        <translation>フォーカス</translation>
    </message>
    <message>
        <source>Open Vice Cam</source>
        <translation>サブカメラを開く</translation>
    </message>
    <message>
        <source>Merge Sub Cam</source>
        <translation>サブカメラを合成</translation>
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
        <translation>位置:</translation>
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
        <translation>セルフタイマー:</translation>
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
        <translation>日時</translation>
    </message>
    <message>
        <source>Index</source>
        <translation>連番</translation>
    </message>
    <message>
        <source>TimeDate&amp;Index</source>
        <translation>日時+連番</translation>
    </message>
    <message>
        <source>IMG</source>
        <translation>IMG</translation>
    </message>
    <message>
        <source>Img Format:</source>
        <translation>画像形式:</translation>
    </message>
    <message>
        <source>Name rule:</source>
        <translation>命名規則:</translation>
    </message>
    <message>
        <source>Named prefix:</source>
        <translation>接頭辞:</translation>
    </message>
    <message>
        <source>JPG Compress rate:</source>
        <translation>JPG圧縮率:</translation>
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
        <translation>文書モードの既定の回転角度</translation>
    </message>
    <message>
        <source>Img Rotate:</source>
        <translation>回転:</translation>
    </message>
    <message>
        <source>Select the watermark type:</source>
        <translation>透かしの種類:</translation>
    </message>
    <message>
        <source>Date watermark</source>
        <translation>日付</translation>
    </message>
    <message>
        <source>Text watermark</source>
        <translation>文字</translation>
    </message>
    <message>
        <source>Img Watermark</source>
        <translation>画像</translation>
    </message>
    <message>
        <source>No Watermark</source>
        <translation>なし</translation>
    </message>
    <message>
        <source>Content:</source>
        <translation>内容:</translation>
    </message>
    <message>
        <source>Pleas input watermark content</source>
        <translation>透かしの内容を入力</translation>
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
        <translation>左中央</translation>
    </message>
    <message>
        <source>Left&amp;Down</source>
        <translation>左下</translation>
    </message>
    <message>
        <source>Center&amp;Up</source>
        <translation>上中央</translation>
    </message>
    <message>
        <source>Center</source>
        <translation>中央</translation>
    </message>
    <message>
        <source>Center&amp;Down</source>
        <translation>下中央</translation>
    </message>
    <message>
        <source>Right&amp;Up</source>
        <translation>右上</translation>
    </message>
    <message>
        <source>Right&amp;Center</source>
        <translation>右中央</translation>
    </message>
    <message>
        <source>Color:</source>
        <translation>色:</translation>
    </message>
    <message>
        <source>Select Color</source>
        <translation>色を選択</translation>
    </message>
    <message>
        <source>Opacity:</source>
        <translation>不透明度:</translation>
    </message>
    <message>
        <source>Size:</source>
        <translation>サイズ:</translation>
    </message>
    <message>
        <source>Picture:</source>
        <translation>画像:</translation>
    </message>
    <message>
        <source>Choose</source>
        <translation>選択</translation>
    </message>
    <message>
        <source>Text Size:</source>
        <translation>文字サイズ:</translation>
    </message>
    <message>
        <source>Img Path:</source>
        <translation>保存先:</translation>
    </message>
    <message>
        <source>Open folder</source>
        <translation>フォルダーを開く</translation>
    </message>
    <message>
        <source>Change folder</source>
        <translation>フォルダーを変更</translation>
    </message>
</context>
<context>
    <name>TitleBar</name>
    <message>
        <source>Language</source>
        <translation>言語</translation>
    </message>
    <message>
        <source>About</source>
        <translation>バージョン情報</translation>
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
        <translation>閉じる</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>元に戻す</translation>
    </message>
</context>
</TS>
