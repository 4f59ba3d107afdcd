// The compiled help file: it lists and gives back every topic as written,
// and its context table takes context 1003 to the diary window's topic, the
// one the diary window's Help asks for.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace {

const char* const kTopics[] = {"index.html", "diary_window.html", "record_editor.html",
                               "filter.html", "colours.html", "data_files.html", "style.css"};

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string Output(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[4096];
        std::size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        pclose(p);
    }
    return out;
}

std::uint32_t Word(const std::string& bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | std::uint8_t(bytes.at(at + std::size_t(i)));
    return v;
}

class HelpFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists(VELMORA_HELP_FILE));
        dir_ = std::filesystem::temp_directory_path() / ("velmora-help-" + std::to_string(getpid()));
        std::filesystem::remove_all(dir_);
        ASSERT_EQ(std::system(("extract_chmLib '" + std::string(VELMORA_HELP_FILE) + "' '" + dir_.string() +
                               "' > /dev/null").c_str()),
                  0);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path dir_;
};

TEST_F(HelpFileTest, ListsAndGivesBackEveryTopicAsWritten) {
    const std::string listing = Output("enum_chmLib '" + std::string(VELMORA_HELP_FILE) + "'");
    for (const char* topic : kTopics) {
        EXPECT_NE(listing.find(std::string("/") + topic + "\n"), std::string::npos) << topic;
        const std::string extracted = ReadAll(dir_ / topic);
        EXPECT_FALSE(extracted.empty()) << topic;
        EXPECT_EQ(extracted, ReadAll(std::filesystem::path(VELMORA_HELP_SOURCES) / topic)) << topic;
    }
}

// #IVB: a byte count, then (context number, offset into #STRINGS) pairs; the
// string is the topic's path inside the file, which a viewer opens.
TEST_F(HelpFileTest, ContextThousandThreeIsTheDiaryWindowTopic) {
    const std::string ivb = ReadAll(dir_ / "#IVB");
    const std::string strings = ReadAll(dir_ / "#STRINGS");
    ASSERT_GE(ivb.size(), 12u);
    ASSERT_EQ(Word(ivb, 0), ivb.size() - 4);
    std::string topic;
    for (std::size_t at = 4; at + 8 <= ivb.size(); at += 8)
        if (Word(ivb, at) == 1003) topic = strings.c_str() + Word(ivb, at + 4);
    EXPECT_EQ(topic, "/diary_window.html");
    EXPECT_NE(ReadAll(dir_ / topic.substr(1)).find("<title>The diary window</title>"), std::string::npos);
}

}  // namespace
