// Language value → translation file.
#include <gtest/gtest.h>

#include <QTranslator>

#include <cstdlib>

#include "Language.h"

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
