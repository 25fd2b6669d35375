/*
 * Pins the language table: the number, name and code of each language, and the locale objects
 * built on them. One test goes through a full list of expected rows and converts each in both
 * directions. The other checks the order of the locales, their lookup by name and their text
 * forms.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "localization/Language.h"
#include "localization/LanguageExtensions.h"
#include "localization/Locale.h"

using namespace TelvarEngine::Localization;

TEST(LanguageTable, EveryValueHasItsNameAndCode) {
    struct Row {
        int value;
        const char* name;
        const char* code;
    };
    // The numbers are written out and cast to the enum, so reordering its values fails here even
    // when names and codes still agree.
    const Row rows[] = {
        {0, "English", "en"},    {1, "French", "fr"},     {2, "Spanish", "es"},    {3, "Italian", "it"},
        {4, "German", "de"},     {5, "Korean", "ko"},     {6, "Chinese", "zh"},    {7, "Japanese", "ja"},
        {8, "Russian", "ru"},    {9, "Portuguese", "pt"}, {10, "Polish", "pl"},    {11, "Bengali", "bn"},
        {12, "Bosnian", "bs"},   {13, "Catalan", "ca"},   {14, "Czech", "cs"},     {15, "Welsh", "cy"},
        {16, "Danish", "da"},    {17, "Finnish", "fi"},   {18, "Hindi", "hi"},     {19, "Croatian", "hr"},
        {20, "Hungarian", "hu"}, {21, "Indonesian", "in"}, {22, "Dutch", "nl"},    {23, "Slovak", "sk"},
        {24, "Albanian", "sq"},  {25, "Serbian", "sr"},   {26, "Swedish", "sv"},   {27, "Swahili", "sw"},
        {28, "Tamil", "ta"},     {29, "Thai", "th"},      {30, "Turkish", "tr"},   {31, "Vietnamese", "vi"},
    };
    // A language added without a row of its own fails at this point.
    ASSERT_EQ(std::size(rows), static_cast<size_t>(kLanguageCount));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto language = static_cast<Language>(row.value);
        EXPECT_EQ(LanguageName(language), row.name);
        EXPECT_EQ(ParseLanguage(row.name), language);
        EXPECT_EQ(LanguageExtensions::ToLocale(language).Name(), row.name);
        EXPECT_EQ(LanguageExtensions::Code(language), row.code);
    }
    // Parsing is exact: a different case or a trailing blank gives no language.
    EXPECT_EQ(ParseLanguage("english"), std::nullopt);
    EXPECT_EQ(ParseLanguage("English "), std::nullopt);
    // 32 is one past the last value, and its name is empty.
    EXPECT_EQ(LanguageName(static_cast<Language>(32)), "");
}

TEST(LanguageTable, LocalesAreOrderedByCodeWithChineseLast) {
    const auto all = Locale::AllLocales();
    ASSERT_EQ(all.size(), 32u);
    EXPECT_EQ(all.back(), &Locale::Chinese());
    // The range leaves out the last element, whose place is checked above. Comparing through the
    // pointers is needed because the list holds addresses.
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end() - 1,
                               [](const Locale* a, const Locale* b) { return a->LanguageCode() < b->LanguageCode(); }));
    EXPECT_EQ(all.front(), &Locale::Bengali());
    EXPECT_EQ(Locale::AllLocales(), all);  // the same shared instances every call

    EXPECT_EQ(Locale::WithName("Indonesian"), &Locale::Indonesian());
    EXPECT_EQ(Locale::WithName("indonesian"), nullptr);
    EXPECT_EQ(Locale::Indonesian().LanguageCode(), "in");
    // The form is name, code and country joined by " : ". The country is empty, so the text ends
    // in a separator.
    EXPECT_EQ(Locale::Chinese().Informations(), "Chinese : zh : ");
    EXPECT_EQ(Locale::English().Informations(), "English : en : ");
    EXPECT_EQ(Locale::Thai().ToString(), "Thai");
    for (const Locale* locale : all) EXPECT_TRUE(locale->Country().empty()) << locale->Name();
}
