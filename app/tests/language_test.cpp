// Language value → translation file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTranslator>
#include <QXmlStreamReader>

#include <cstdlib>

#include "Language.h"
#include "qt_test_support.h"

TEST(Language, TranslationFileTable) {
    const struct {
        const char* value;
        const char* file;
    } rows[] = {
        {"English", "en_us.qm"},
        {"French", "french.qm"},
        {"TrdChina", "trd_cn.qm"},
        {"German", "German.qm"},
        {"Spanish", "Spanish.qm"},
        {"Italian", "Italian.qm"},
        {"Japanese", "Japanese.qm"},
        {"Russian", "Russian.qm"},
        {"SChina", "zh_cn.qm"},
        // The comparison is exact: anything else falls back to English.
        {"english", "en_us.qm"},
        {"", "en_us.qm"},
        {"schina", "en_us.qm"},
        {"German ", "en_us.qm"},
        {"Klingon", "en_us.qm"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(Language::translationFile(row.value), row.file) << '"' << row.value << '"';
    }
}

TEST(Language, PathUnderTheProgramDirectory) {
    EXPECT_EQ(Language::translationPath("/opt/vellora", "SChina"),
              "/opt/vellora/Language/zh_cn.qm");
}

// The shipped English file loads into a translator from the program directory.
TEST(Language, ShippedEnglishTranslationLoads) {
    QTranslator translator;
    const char* dist = std::getenv("VELLORA_DIST_DIR");
    ASSERT_NE(dist, nullptr);
    EXPECT_TRUE(translator.load(Language::translationPath(dist, "")));
    EXPECT_FALSE(translator.isEmpty());
}

namespace {

// The nine shipped languages: setting value and .ts file (the .qm keeps its base name).
const struct {
    const char* value;
    const char* ts;
} kShipped[] = {
    {"English", "en_us.ts"},     {"French", "french.ts"},   {"TrdChina", "trd_cn.ts"},
    {"German", "German.ts"},     {"Spanish", "Spanish.ts"}, {"Italian", "Italian.ts"},
    {"Japanese", "Japanese.ts"}, {"Russian", "Russian.ts"}, {"SChina", "zh_cn.ts"},
};

// Messages of a .ts file left unfinished or with an empty translation, as
// "context: source" lines; a file that cannot be read or parsed is one entry.
QStringList untranslated(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {path + QStringLiteral(": unreadable")};
    QStringList bad;
    QXmlStreamReader xml(&file);
    QString context, source;
    int messages = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("source")) {
            source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            ++messages;
            const bool unfinished =
                xml.attributes().value(QLatin1String("type")) == QLatin1String("unfinished");
            if (unfinished || xml.readElementText(QXmlStreamReader::IncludeChildElements).isEmpty())
                bad << context + QStringLiteral(": ") + source;
        }
    }
    if (xml.hasError()) bad << path + QStringLiteral(": ") + xml.errorString();
    if (messages == 0) bad << path + QStringLiteral(": no messages");
    return bad;
}

}  // namespace

// Every shipped translation is in the program's Language folder under the
// name the program asks for, loads, and translates the key interface texts.
TEST(Language, ShippedTranslationsLoadAndTranslate) {
    const char* dist = std::getenv("VELLORA_DIST_DIR");
    ASSERT_NE(dist, nullptr);
    const struct {
        const char* value;
        const char* doc;         // mode tab "Doc"
        const char* saveDirect;  // "Save Directly" check box
        const char* imageList;   // settings tab "Image list"
    } rows[] = {
        {"English", "Doc", "Save directly", "Image list"},
        {"French", "Document", "Enreg. direct", "Liste"},
        {"TrdChina", "文件", "直接儲存", "圖片列表"},
        {"German", "Dokument", "Direkt speichern", "Bildliste"},
        {"Spanish", "Documento", "Guardar directo", "Lista"},
        {"Italian", "Documento", "Salva diretto", "Elenco"},
        {"Japanese", "文書", "直接保存", "画像リスト"},
        {"Russian", "Документ", "Сразу сохранять", "Список"},
        {"SChina", "文档", "直接保存", "图片列表"},
    };
    for (const auto& row : rows) {
        const QString path = Language::translationPath(dist, row.value);
        SCOPED_TRACE(path.toStdString());
        ASSERT_TRUE(QFileInfo(path).isFile());
        QTranslator translator;
        ASSERT_TRUE(translator.load(path));
        EXPECT_EQ(translator.translate("CPreConfigBar", "Doc"), QString::fromUtf8(row.doc));
        EXPECT_EQ(translator.translate("CPreConfigBar", "Save Directly"),
                  QString::fromUtf8(row.saveDirect));
        EXPECT_EQ(translator.translate("SettingsZone", "Image list"),
                  QString::fromUtf8(row.imageList));
    }
    // The export dialog's texts are written in Chinese in the code; English gets English.
    QTranslator english;
    ASSERT_TRUE(english.load(Language::translationPath(dist, "English")));
    EXPECT_EQ(english.translate("Dialog_ImagesOutPut", "导出PDF"), QStringLiteral("Export PDF"));
    EXPECT_EQ(english.translate("Dialog_ImagesOutPut", "一键生成"), QStringLiteral("Generate"));
}

// The .ts files cover every text of the program: refreshed from the current
// sources (on copies), none is left unfinished or empty.
TEST(Language, EveryTextTranslatedInEveryLanguage) {
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    QStringList copies;
    for (const auto& lang : kShipped) {
        const QString copy = work.filePath(QLatin1String(lang.ts));
        ASSERT_TRUE(QFile::copy(QStringLiteral(VELLORA_TS_DIR "/") + QLatin1String(lang.ts), copy))
            << lang.ts;
        copies << copy;
    }
    const QString lupdate = QStringLiteral(VELLORA_LUPDATE);
    if (!lupdate.isEmpty()) {
        QStringList args{QStringLiteral("-silent"), QStringLiteral("-locations"),
                         QStringLiteral("none"), QStringLiteral("-no-obsolete")};
        const QDir app(QStringLiteral(VELLORA_APP_SOURCE_DIR));
        for (const char* dir : {"core", "bindings", "pipeline", "ui", "cli"}) {
            ASSERT_TRUE(app.exists(QLatin1String(dir))) << dir;
            args << app.filePath(QLatin1String(dir));
        }
        args << QStringLiteral("-ts") << copies;
        QProcess run;
        run.start(lupdate, args);
        ASSERT_TRUE(run.waitForFinished(120000)) << run.errorString().toStdString();
        ASSERT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    }
    for (const QString& copy : copies) {
        const QStringList bad = untranslated(copy);
        EXPECT_TRUE(bad.isEmpty()) << QFileInfo(copy).fileName().toStdString() << ":\n"
                                   << bad.join(QLatin1Char('\n')).toStdString();
    }
}

// The English translation mends the wording of the source texts and names
// the places of this system, not another one's.
TEST(Language, EnglishWordingThroughTheEnglishTranslation) {
    const char* dist = std::getenv("VELLORA_DIST_DIR");
    ASSERT_NE(dist, nullptr);
    QTranslator english;
    ASSERT_TRUE(english.load(Language::translationPath(dist, "English")));
    const struct {
        const char* context;
        const char* source;
        const char* english;
    } rows[] = {
        {"ImageList", "Delect Selectd Items", "Delete Selected Items"},
        {"CPreConfigBar", "Positive", "Front"},
        {"CPreConfigBar", "Negtive", "Back"},
        // Doc, Sheet and Book tabs spell their box three ways.
        {"CPreConfigBar", "Save Directly", "Save directly"},
        {"CPreConfigBar", "SaveDirectly", "Save directly"},
        {"CPreConfigBar", "Save directly", "Save directly"},
        {"Dialog_ImagesOutPut", "Out put to PDF", "Output to PDF"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(english.translate(row.context, row.source), QString::fromUtf8(row.english))
            << row.context << ": " << row.source;
    }

    // No English text sends the operator to a Windows place or file.
    QFile ts(QStringLiteral(VELLORA_TS_DIR "/en_us.ts"));
    ASSERT_TRUE(ts.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&ts);
    int translations = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement ||
            xml.name() != QLatin1String("translation"))
            continue;
        ++translations;
        const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        for (const char* windows : {"device manager", "C:\\", "explorer", ".dll", ".exe"}) {
            EXPECT_FALSE(text.contains(QLatin1String(windows), Qt::CaseInsensitive))
                << text.toStdString();
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_GT(translations, 100);
}

TEST(Language, QtTranslationFollowsTheLanguage) {
    const struct {
        const char* value;
        const char* qt;
    } rows[] = {
        {"German", "qtbase_de"},
        {"French", "qtbase_fr"},
        {"Spanish", "qtbase_es"},
        {"Italian", "qtbase_it"},
        {"Japanese", "qtbase_ja"},
        {"Russian", "qtbase_ru"},
        {"SChina", "qtbase_zh_CN"},
        {"TrdChina", "qtbase_zh_TW"},
        {"English", ""},
        {"", ""},
        {"german", ""},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(Language::qtTranslationName(row.value), QLatin1String(row.qt))
            << '"' << row.value << '"';
        if (*row.qt == '\0') continue;
        // Every one of them is installed where Qt keeps its translations.
        QTranslator translator;
        EXPECT_TRUE(Language::loadQtTranslation(translator, row.value)) << row.value;
    }
}

// With German chosen, the toolkit's standard buttons speak German too.
TEST(Language, StandardButtonsSpeakTheChosenLanguage) {
    testApplication();
    const char* dist = std::getenv("VELLORA_DIST_DIR");
    ASSERT_NE(dist, nullptr);
    const struct {
        const char* value;
        const char* cancel;
        const char* yes;
    } rows[] = {
        {"German", "Abbrechen", "&Ja"},
        {"English", "Cancel", "&Yes"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.value);
        const Language::InstalledTranslations translations(dist, row.value);
        QMessageBox box;
        box.setStandardButtons(QMessageBox::Cancel | QMessageBox::Yes);
        EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), QLatin1String(row.cancel));
        EXPECT_EQ(box.button(QMessageBox::Yes)->text(), QLatin1String(row.yes));
    }
    // Gone with the object.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
}
