// A page target that keeps what is drawn on it, page by page, so tests can
// read a printer context's output as shapes and text runs.
#pragma once

#include <string>
#include <vector>

#include "platform/base/text.h"
#include "platform/gfx/pagetarget.h"

struct RecordedText {
    std::string text;   // UTF-8
    CPoint at;          // pen of the first character, on the baseline
    CRect clip;
};

struct RecordedPage {
    std::vector<std::pair<CRect, COLORREF>> fills;
    std::vector<RecordedText> texts;
    int lines = 0;
    int images = 0;

    // The texts that contain `part`, in drawing order.
    std::vector<RecordedText> Find(const std::string& part) const {
        std::vector<RecordedText> found;
        for (const auto& t : texts)
            if (t.text.find(part) != std::string::npos) found.push_back(t);
        return found;
    }
};

class RecordingPage : public PageTarget {
public:
    explicit RecordingPage(CSize size) : m_size(size) {}

    CSize Size() const override { return m_size; }
    bool BeginPage() override {
        pages.emplace_back();
        open = true;
        return true;
    }
    bool EndPage() override {
        open = false;
        return true;
    }
    bool Finish() override { return finished = true; }
    void Abort() override { aborted = true; }
    void FillRect(const CRect& area, COLORREF color) override { Current().fills.emplace_back(area, color); }
    void Line(CPoint, CPoint, int, COLORREF, const CRect&) override { ++Current().lines; }
    void Text(const TextRun& run) override {
        std::u32string chars = run.chars;
        std::string utf8;
        for (char32_t c : chars) utf8 += ToUtf8(std::u16string(1, char16_t(c)));
        Current().texts.push_back({utf8, CPoint(run.penX.front(), run.baseline), run.clip});
    }
    void Image(const Surface&, const CRect&, const std::vector<bool>*, const CRect&) override { ++Current().images; }

    std::vector<RecordedPage> pages;
    bool open = false;
    bool finished = false;
    bool aborted = false;
    int outsidePage = 0;   // drawing that arrived with no page open

private:
    RecordedPage& Current() {
        if (!open) ++outsidePage;
        if (pages.empty()) pages.emplace_back();
        return pages.back();
    }
    CSize m_size;
};
