<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>AboutBox</name>
    <message>
        <source>not available</source>
        <translation>недоступно</translation>
    </message>
    <message>
        <source>Image processing library: %1</source>
        <translation>Библиотека обработки изображений: %1</translation>
    </message>
    <message>
        <source>About</source>
        <translation>О программе</translation>
    </message>
</context>
<context>
    <name>CCameraPreview</name>
    <message>
        <source>Finding device...</source>
        <translation>Поиск устройства...</translation>
    </message>
    <message>
        <source>Opening Device...</source>
        <translation>Открытие устройства...</translation>
    </message>
    <message>
        <source>The camera was disconnected.
The picture comes back when it is connected again.</source>
        <translation>Камера отключена.
Изображение вернётся, когда она снова будет подключена.</translation>
    </message>
</context>
<context>
    <name>CPreConfigBar</name>
    <message>
        <source>Doc</source>
        <translation>Документ</translation>
    </message>
    <message>
        <source>Id Card</source>
        <translation>ID-карта</translation>
    </message>
    <message>
        <source>Sheet</source>
        <translation>Лист</translation>
    </message>
    <message>
        <source>Book</source>
        <translation>Книга</translation>
    </message>
    <message>
        <source>Original</source>
        <translation>Оригинал</translation>
    </message>
    <message>
        <source>Auto Cutting</source>
        <translation>Обрезка</translation>
    </message>
    <message>
        <source>Optimization</source>
        <translation>Улучшение</translation>
    </message>
    <message>
        <source>Gray</source>
        <translation>Серый</translation>
    </message>
    <message>
        <source>Save Directly</source>
        <translation>Сразу сохранять</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>Positive</source>
        <translation>Лицевая</translation>
    </message>
    <message>
        <source>Negtive</source>
        <translation>Оборот</translation>
    </message>
    <message>
        <source>Person</source>
        <translation>Портрет</translation>
    </message>
    <message>
        <source>Selected image rotates 180</source>
        <translation>Повернуть выбранное изображение на 180°</translation>
    </message>
    <message>
        <source>Exchange</source>
        <translation>Поменять местами</translation>
    </message>
    <message>
        <source>Automatic identification of ID</source>
        <translation>Автоопределение ID</translation>
    </message>
    <message>
        <source>Matches</source>
        <translation>Сверка</translation>
    </message>
    <message>
        <source>Save with portrait</source>
        <translation>С портретом</translation>
    </message>
    <message>
        <source>Identity card automatically corrects</source>
        <translation>Автокоррекция ID</translation>
    </message>
    <message>
        <source>Merge</source>
        <translation>Объединить</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Просмотр</translation>
    </message>
    <message>
        <source>Name the QR code content</source>
        <translation>Имя по QR-коду</translation>
    </message>
    <message>
        <source>Automatically record QR code content</source>
        <translation>Записывать QR-код</translation>
    </message>
    <message>
        <source>QR code.. ...</source>
        <translation>QR-код.. ...</translation>
    </message>
    <message>
        <source>SaveDirectly</source>
        <translation>Сразу сохранять</translation>
    </message>
    <message>
        <source>Pre Page</source>
        <translation>Левая стр.</translation>
    </message>
    <message>
        <source>Next Page</source>
        <translation>Правая стр.</translation>
    </message>
    <message>
        <source>Automatic flattening</source>
        <translation>Выравнивание</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Цвет</translation>
    </message>
    <message>
        <source>Merge left and right pages</source>
        <translation>Объединять страницы</translation>
    </message>
    <message>
        <source>Save directly</source>
        <translation>Сразу сохранять</translation>
    </message>
    <message>
        <source>Auto capture</source>
        <translation>Автосъёмка</translation>
    </message>
</context>
<context>
    <name>CViceCamPreview</name>
    <message>
        <source>Open...</source>
        <translation>Открытие...</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>Загрузка...</translation>
    </message>
    <message>
        <source>error 01</source>
        <translation>ошибка 01</translation>
    </message>
    <message>
        <source>error 02</source>
        <translation>ошибка 02</translation>
    </message>
    <message>
        <source>error 04</source>
        <translation>ошибка 04</translation>
    </message>
    <message>
        <source>ERROR 05</source>
        <translation>ОШИБКА 05</translation>
    </message>
    <message>
        <source>No Available Device</source>
        <translation>Нет доступных устройств</translation>
    </message>
    <message>
        <source>No Available Resolution!</source>
        <translation>Нет доступных разрешений!</translation>
    </message>
    <message>
        <source>Failure to start preview</source>
        <translation>Не удалось запустить просмотр</translation>
    </message>
    <message>
        <source>Main camera error</source>
        <translation>Ошибка основной камеры</translation>
    </message>
    <message>
        <source>Main Camera is not running</source>
        <translation>Основная камера не работает</translation>
    </message>
    <message>
        <source>error</source>
        <translation>ошибка</translation>
    </message>
    <message>
        <source>No face</source>
        <translation>Лицо не найдено</translation>
    </message>
    <message>
        <source>Result:</source>
        <translation>Результат:</translation>
    </message>
</context>
<context>
    <name>Dialog_ImagesOutPut</name>
    <message>
        <source>导出PDF</source>
        <translation>Экспорт в PDF</translation>
    </message>
    <message>
        <source>导出Word</source>
        <translation>Экспорт в Word</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>请添加需要导出的图片:</source>
        <translation>Добавьте изображения для экспорта:</translation>
    </message>
    <message>
        <source>添加需要导出的图片</source>
        <translation>Добавить изображения для экспорта</translation>
    </message>
    <message>
        <source>从列表中删除指定图片</source>
        <translation>Удалить выбранные изображения из списка</translation>
    </message>
    <message>
        <source>上移位置</source>
        <translation>Вверх</translation>
    </message>
    <message>
        <source>下移位置</source>
        <translation>Вниз</translation>
    </message>
    <message>
        <source>清空列表</source>
        <translation>Очистить список</translation>
    </message>
    <message>
        <source>右转图片</source>
        <translation>Повернуть вправо</translation>
    </message>
    <message>
        <source>当前文档生成的路径</source>
        <translation>Путь создаваемого документа</translation>
    </message>
    <message>
        <source>改变文件夹</source>
        <translation>Сменить папку</translation>
    </message>
    <message>
        <source>将导出的文件保存在其它的位置</source>
        <translation>Сохранить экспортированный файл в другом месте</translation>
    </message>
    <message>
        <source>一键生成</source>
        <translation>Создать</translation>
    </message>
    <message>
        <source>Out put to PDF</source>
        <translation>Экспорт в PDF</translation>
    </message>
    <message>
        <source>Output to Word</source>
        <translation>Экспорт в Word</translation>
    </message>
    <message>
        <source>文件已存在, 改用: %1</source>
        <translation>Файл уже существует, используется: %1</translation>
    </message>
    <message>
        <source>正在生成...</source>
        <translation>Создание...</translation>
    </message>
    <message>
        <source>已生成: %1</source>
        <translation>Создано: %1</translation>
    </message>
    <message>
        <source>生成失败</source>
        <translation>Ошибка создания</translation>
    </message>
</context>
<context>
    <name>Dialog_Navigate</name>
    <message>
        <source>Dialog</source>
        <translation>Диалог</translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation>Текст</translation>
    </message>
</context>
<context>
    <name>HelpLine</name>
    <message>
        <source>Dismiss this message</source>
        <translation>Закрыть сообщение</translation>
    </message>
    <message>
        <source>Click Open Help Center for more information...</source>
        <translation>Подробнее — в центре справки...</translation>
    </message>
</context>
<context>
    <name>HelpTip</name>
    <message>
        <source>Pay attention to light to avoid excessive light or too dark light</source>
        <translation>Следите за освещением: не слишком ярко и не слишком темно</translation>
    </message>
    <message>
        <source>When scanning a document, place the document within the camera&apos;s shooting range.</source>
        <translation>При сканировании кладите документ в поле зрения камеры.</translation>
    </message>
    <message>
        <source>Place the document within the camera&apos;s shooting range</source>
        <translation>Положите документ в поле зрения камеры</translation>
    </message>
    <message>
        <source>If you cannot find the target area, you can manually adjust the screen brightness</source>
        <translation>Если область не найдена, настройте яркость вручную</translation>
    </message>
    <message>
        <source>The software can choose the scanning mode, according to the actual needs and the actual effect selection mode</source>
        <translation>Выберите режим сканирования по задаче и результату</translation>
    </message>
    <message>
        <source>Click the scan button in the lower right corner of the software to complete the scan operation</source>
        <translation>Нажмите кнопку съёмки справа внизу, чтобы отсканировать</translation>
    </message>
    <message>
        <source>The right side of the software can directly view the scanned image</source>
        <translation>Отсканированные изображения видны справа</translation>
    </message>
    <message>
        <source>When scanning books, please open the books naturally to avoid artificial folds</source>
        <translation>Открывайте книгу естественно, не сгибая страницы</translation>
    </message>
    <message>
        <source>After the target area is stable, click the scan button</source>
        <translation>Когда изображение стабильно, нажмите кнопку съёмки</translation>
    </message>
    <message>
        <source>After the scan is completed, you can manually rotate the image according to the actual needs and processing results</source>
        <translation>После сканирования изображение можно повернуть вручную</translation>
    </message>
    <message>
        <source>After the scan is completed, it can be saved independently, or it can be saved to A4 size paper for easy printing.</source>
        <translation>После сканирования можно сохранить отдельно или на листе A4 для печати.</translation>
    </message>
    <message>
        <source>If there is a qr code in the document, the software will automatically identify the qr code.</source>
        <translation>QR-код в документе распознаётся автоматически.</translation>
    </message>
    <message>
        <source>Please remove the glasses when shooting.</source>
        <translation>Снимите очки перед съёмкой.</translation>
    </message>
    <message>
        <source>Face straight to attached camera.</source>
        <translation>Смотрите прямо во вторую камеру.</translation>
    </message>
    <message>
        <source>The contrast values are displayed in real time under the software.</source>
        <translation>Результат сверки отображается в реальном времени.</translation>
    </message>
    <message>
        <source>Please check whether the computer is connected to the equipment properly.</source>
        <translation>Проверьте, правильно ли устройство подключено к компьютеру.</translation>
    </message>
    <message>
        <source>Check whether the device exists in the computer device manager -&gt; image device.</source>
        <translation>Проверьте, есть ли устройство в списке устройств обработки изображений.</translation>
    </message>
    <message>
        <source>Check to see if there is any third-party software that takes up the camera.</source>
        <translation>Убедитесь, что камеру не занимает другая программа.</translation>
    </message>
    <message>
        <source>If you still can&apos;t handle it, please contact the manufacturer</source>
        <translation>Если проблема не решена, обратитесь к производителю</translation>
    </message>
    <message>
        <source>Pictures in the list bar can be exported to PDF,WORD and other formats.</source>
        <translation>Изображения из списка можно экспортировать в PDF, Word и другие форматы.</translation>
    </message>
</context>
<context>
    <name>ImageList</name>
    <message>
        <source>Select All</source>
        <translation>Выбрать все</translation>
    </message>
    <message>
        <source>UnSelect</source>
        <translation>Снять выбор</translation>
    </message>
    <message>
        <source>Delect Selectd Items</source>
        <translation>Удалить выбранные</translation>
    </message>
    <message>
        <source>Output to Pdf</source>
        <translation>В PDF</translation>
    </message>
    <message>
        <source>Output to Word</source>
        <translation>В Word</translation>
    </message>
    <message>
        <source>OCR</source>
        <translation>Распознать текст</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Печать</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Копировать</translation>
    </message>
</context>
<context>
    <name>ImageSettings</name>
    <message>
        <source>Select Image File</source>
        <translation>Выбрать файл изображения</translation>
    </message>
    <message>
        <source>Select Directory</source>
        <translation>Выбрать папку</translation>
    </message>
    <message>
        <source>The name prefix cannot contain &quot;/&quot;, &quot;\&quot; or &quot;..&quot;: file names must stay in the output folder.</source>
        <translation>Префикс имени не может содержать «/», «\» или «..»: файлы должны оставаться в папке вывода.</translation>
    </message>
    <message>
        <source>Images cannot be saved in %1: choose a folder you may write into.</source>
        <translation>В папку %1 нельзя сохранить изображения: выберите папку, доступную для записи.</translation>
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
        <translation>Снимок (Пробел)</translation>
    </message>
    <message>
        <source>Turn the document view left</source>
        <translation>Повернуть вид документа влево</translation>
    </message>
    <message>
        <source>Turn the document view right</source>
        <translation>Повернуть вид документа вправо</translation>
    </message>
    <message>
        <source>Stop timed capture</source>
        <translation>Остановить съёмку по таймеру</translation>
    </message>
    <message>
        <source>Notice</source>
        <translation>Уведомление</translation>
    </message>
    <message>
        <source>Unable to load camera related components. Please close this software.</source>
        <translation>Не удалось загрузить компоненты камеры. Закройте программу.</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Открыть</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>These images could not be prepared for text recognition:
%1</source>
        <translation>Эти изображения не удалось подготовить к распознаванию текста:
%1</translation>
    </message>
    <message>
        <source>The text recognition program could not be started:
%1</source>
        <translation>Не удалось запустить программу распознавания текста:
%1</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>Can not load ZELK_CamCtl.dll!</source>
        <translation>Не удалось загрузить ZELK_CamCtl.dll!</translation>
    </message>
    <message>
        <source>Failure to initialize library</source>
        <translation>Не удалось инициализировать библиотеку</translation>
    </message>
    <message>
        <source>Can not find vice camera</source>
        <translation>Вторая камера не найдена</translation>
    </message>
    <message>
        <source>Failure to start preview</source>
        <translation>Не удалось запустить просмотр</translation>
    </message>
    <message>
        <source>The camera &quot;%1&quot; was disconnected.</source>
        <translation>Камера «%1» отключена.</translation>
    </message>
    <message>
        <source>Could not save %1</source>
        <translation>Не удалось сохранить %1</translation>
    </message>
    <message>
        <source>The output folder %1 cannot be used</source>
        <translation>Папку вывода %1 нельзя использовать</translation>
    </message>
    <message>
        <source>The settings file held no settings and is kept as %1</source>
        <translation>Файл настроек не содержал настроек и сохранён как %1</translation>
    </message>
    <message>
        <source>the defaults are used</source>
        <translation>используются значения по умолчанию</translation>
    </message>
    <message>
        <source>Unsaved results</source>
        <translation>Несохранённые результаты</translation>
    </message>
    <message>
        <source>The results on the tiles have not been saved. Quit and give them up?</source>
        <translation>Результаты на плитках не сохранены. Выйти и отказаться от них?</translation>
    </message>
    <message>
        <source>Saving...</source>
        <translation>Сохранение...</translation>
    </message>
    <message>
        <source>Saved %1</source>
        <translation>Сохранено: %1</translation>
    </message>
    <message numerus="yes">
        <source>Copied %n file(s)</source>
        <translation>
            <numerusform>Скопирован %n файл</numerusform>
            <numerusform>Скопировано %n файла</numerusform>
            <numerusform>Скопировано %n файлов</numerusform>
        </translation>
    </message>
    <message>
        <source>Could not print %1</source>
        <translation>Не удалось напечатать на %1</translation>
    </message>
    <message>
        <source>the printer did not start</source>
        <translation>принтер не запустился</translation>
    </message>
    <message numerus="yes">
        <source>Sent %n page(s) to the printer</source>
        <translation>
            <numerusform>%n страница отправлена на принтер</numerusform>
            <numerusform>%n страницы отправлены на принтер</numerusform>
            <numerusform>%n страниц отправлено на принтер</numerusform>
        </translation>
    </message>
    <message>
        <source>Auto capture: waiting for a page</source>
        <translation>Автосъёмка: ожидание страницы</translation>
    </message>
    <message>
        <source>Auto capture: hold still (%1 %)</source>
        <translation>Автосъёмка: не двигайте (%1 %)</translation>
    </message>
    <message>
        <source>Auto capture: taken, turn the page</source>
        <translation>Автосъёмка: снято, переверните страницу</translation>
    </message>
</context>
<context>
    <name>SettingsZone</name>
    <message>
        <source>Camera</source>
        <translation>Камера</translation>
    </message>
    <message>
        <source>Img Set</source>
        <translation>Снимки</translation>
    </message>
    <message>
        <source>Image list</source>
        <translation>Список</translation>
    </message>
    <message>
        <source>Devices:</source>
        <translation>Камера:</translation>
    </message>
    <message>
        <source>Resolution:</source>
        <translation>Разреш.:</translation>
    </message>
    <message>
        <source>Format:</source>
        <translation>Формат:</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Открыть</translation>
    </message>
    <message>
        <source>Brightness:</source>
        <translation>Яркость:</translation>
    </message>
    <message>
        <source>Contrast:</source>
        <translation>Контраст:</translation>
    </message>
    <message>
        <source>Saturation:</source>
        <translation>Насыщ.:</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Сбросить</translation>
    </message>
    <message>
        <source>Focus</source>
        <translation>Фокус</translation>
    </message>
    <message>
        <source>Open Vice Cam</source>
        <translation>Открыть камеру 2</translation>
    </message>
    <message>
        <source>Merge Sub Cam</source>
        <translation>Наложить камеру 2</translation>
    </message>
    <message>
        <source>LeftUp</source>
        <translation>Слева вверху</translation>
    </message>
    <message>
        <source>RightUp</source>
        <translation>Справа вверху</translation>
    </message>
    <message>
        <source>LeftDown</source>
        <translation>Слева внизу</translation>
    </message>
    <message>
        <source>RightDown</source>
        <translation>Справа внизу</translation>
    </message>
    <message>
        <source>Position:</source>
        <translation>Позиция:</translation>
    </message>
    <message>
        <source>0S</source>
        <translation>0 с</translation>
    </message>
    <message>
        <source>1S</source>
        <translation>1 с</translation>
    </message>
    <message>
        <source>2S</source>
        <translation>2 с</translation>
    </message>
    <message>
        <source>5S</source>
        <translation>5 с</translation>
    </message>
    <message>
        <source>10S</source>
        <translation>10 с</translation>
    </message>
    <message>
        <source>15S</source>
        <translation>15 с</translation>
    </message>
    <message>
        <source>20S</source>
        <translation>20 с</translation>
    </message>
    <message>
        <source>25S</source>
        <translation>25 с</translation>
    </message>
    <message>
        <source>30S</source>
        <translation>30 с</translation>
    </message>
    <message>
        <source>TakePhoto Timer:</source>
        <translation>Таймер съёмки:</translation>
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
        <translation>Дата и время</translation>
    </message>
    <message>
        <source>Index</source>
        <translation>Номер</translation>
    </message>
    <message>
        <source>TimeDate&amp;Index</source>
        <translation>Дата и номер</translation>
    </message>
    <message>
        <source>IMG</source>
        <translation>IMG</translation>
    </message>
    <message>
        <source>Img Format:</source>
        <translation>Формат:</translation>
    </message>
    <message>
        <source>Name rule:</source>
        <translation>Имя файла:</translation>
    </message>
    <message>
        <source>Named prefix:</source>
        <translation>Префикс:</translation>
    </message>
    <message>
        <source>JPG Compress rate:</source>
        <translation>Качество JPG:</translation>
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
        <translation>Поворот по умолчанию в режиме документа</translation>
    </message>
    <message>
        <source>Img Rotate:</source>
        <translation>Поворот:</translation>
    </message>
    <message>
        <source>Select the watermark type:</source>
        <translation>Водяной знак:</translation>
    </message>
    <message>
        <source>Date watermark</source>
        <translation>Дата</translation>
    </message>
    <message>
        <source>Text watermark</source>
        <translation>Текст</translation>
    </message>
    <message>
        <source>Img Watermark</source>
        <translation>Изображение</translation>
    </message>
    <message>
        <source>No Watermark</source>
        <translation>Нет</translation>
    </message>
    <message>
        <source>Content:</source>
        <translation>Текст:</translation>
    </message>
    <message>
        <source>Pleas input watermark content</source>
        <translation>Введите текст знака</translation>
    </message>
    <message>
        <source>Right&amp;Down</source>
        <translation>Справа внизу</translation>
    </message>
    <message>
        <source>Left&amp;Up</source>
        <translation>Слева вверху</translation>
    </message>
    <message>
        <source>Left&amp;Cetner</source>
        <translation>Слева по центру</translation>
    </message>
    <message>
        <source>Left&amp;Down</source>
        <translation>Слева внизу</translation>
    </message>
    <message>
        <source>Center&amp;Up</source>
        <translation>Вверху по центру</translation>
    </message>
    <message>
        <source>Center</source>
        <translation>По центру</translation>
    </message>
    <message>
        <source>Center&amp;Down</source>
        <translation>Внизу по центру</translation>
    </message>
    <message>
        <source>Right&amp;Up</source>
        <translation>Справа вверху</translation>
    </message>
    <message>
        <source>Right&amp;Center</source>
        <translation>Справа по центру</translation>
    </message>
    <message>
        <source>Color:</source>
        <translation>Цвет:</translation>
    </message>
    <message>
        <source>Select Color</source>
        <translation>Выбрать цвет</translation>
    </message>
    <message>
        <source>Opacity:</source>
        <translation>Непрозр.:</translation>
    </message>
    <message>
        <source>Size:</source>
        <translation>Размер:</translation>
    </message>
    <message>
        <source>Picture:</source>
        <translation>Картинка:</translation>
    </message>
    <message>
        <source>Choose</source>
        <translation>Выбрать</translation>
    </message>
    <message>
        <source>Text Size:</source>
        <translation>Размер:</translation>
    </message>
    <message>
        <source>Img Path:</source>
        <translation>Папка:</translation>
    </message>
    <message>
        <source>Open folder</source>
        <translation>Открыть папку</translation>
    </message>
    <message>
        <source>Change folder</source>
        <translation>Сменить папку</translation>
    </message>
</context>
<context>
    <name>TitleBar</name>
    <message>
        <source>Language</source>
        <translation>Язык</translation>
    </message>
    <message>
        <source>About</source>
        <translation>О программе</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Свернуть</translation>
    </message>
    <message>
        <source>Maximize</source>
        <translation>Развернуть</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Восстановить</translation>
    </message>
</context>
</TS>
