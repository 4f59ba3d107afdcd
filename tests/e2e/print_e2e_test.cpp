// diary --print: the program started as a user starts it prints its grid,
// every record newest first, as one PDF file.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/e2e/e2e_fixture.h"
#include "tests/gfx/pdf_tools.h"

namespace {

using diarytest::Record;

TEST_F(DiaryE2E, ThePrintSwitchWritesTheGridNewestFirstAsAPdf) {
    if (!pdftest::HaveTools()) GTEST_SKIP() << "pdftotext and pdfinfo (poppler-utils) are not installed";
    CDiaryRecordList records;
    for (int i = 0; i < 3; ++i)
        records.push_back(Record(1086078600 + 3600 * i, 1086165000 + 3600 * i, u"Rain", u"on Schedule",
                                 u"Title" + std::u16string(1, char16_t(u'A' + i)), u"Content", u"Remark"));
    WriteRecords(records);
    const std::string pdf = Path("out.pdf");
    const std::string command = std::string(VELMORA_DIARY_BIN) + " --data-dir '" + m_dir + "' --print '" + pdf +
                                "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(pdftest::Pages(pdf), 1);
    const std::string text = pdftest::Text(pdf);
    const std::size_t a = text.find("TitleA"), b = text.find("TitleB"), c = text.find("TitleC");
    ASSERT_NE(a, std::string::npos) << text;
    ASSERT_NE(b, std::string::npos) << text;
    ASSERT_NE(c, std::string::npos) << text;
    EXPECT_LT(c, b);   // newest first, as the window shows them
    EXPECT_LT(b, a);
    EXPECT_NE(text.find("Page 1 of 1"), std::string::npos) << text;
    EXPECT_NE(text.find("Record No."), std::string::npos) << text;
    // Kept beside the tests' other pictures, to be looked at.
    std::system(("cp '" + pdf + "' '" + pdftest::OutputFile("diary_print.pdf") + "'").c_str());

    // A file that cannot be written is told by the exit code.
    const std::string bad = std::string(VELMORA_DIARY_BIN) + " --data-dir '" + m_dir +
                            "' --print /nonexistent-folder/out.pdf >/dev/null 2>&1";
    EXPECT_NE(std::system(bad.c_str()), 0);
}

}  // namespace
