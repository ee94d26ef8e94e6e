// The root element is laid out as a block whatever display the page's style gives it:
// litehtml ended the process while building a page whose html was a table cell or row, and
// every other display, float and position of the root (and of the body beside it) leaves
// the page's text laid out and drawn. Each page is built in a child process of its own, so
// a page that brings the crash back fails its row by an assertion instead of ending the run.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/platform/webpage/LaidOutPage.h"

namespace {

// How a page fared in a child process: "laid out", or what went wrong.
std::string fateOfPage(const std::string& html) {
    // The fonts are loaded once here, not again in every child.
    static const bool fontsLoaded = tavo::testing::LaidOutPage("<p>x</p>").built();
    EXPECT_TRUE(fontsLoaded);
    pid_t child = ::fork();
    if (child < 0) return "no child process";
    if (child == 0) {
        ::alarm(60);  // a page that hangs ends by SIGALRM, failing its row
        tavo::testing::LaidOutPage page(html);
        if (!page.built()) ::_exit(2);
        auto text = page.textBox("here");
        const bool laidOut =
            text && text->width > 0 && text->height > 0 && text->x >= 0 && text->x < tavo::testing::LaidOutPage::kWidth;
        ::_exit(laidOut && page.pixelsIn(*text) > 0 ? 0 : 3);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFSIGNALED(status)) return "ended by signal " + std::to_string(WTERMSIG(status));
    switch (WEXITSTATUS(status)) {
        case 0: return "laid out";
        case 2: return "not built";
        case 3: return "its text not laid out and drawn";
        default: return "exit " + std::to_string(WEXITSTATUS(status));
    }
}

std::string pageStyled(const std::string& css, const std::string& htmlAttributes = "") {
    return "<html" + htmlAttributes + "><head><style>" + css + "</style></head><body><p>text here</p></body></html>";
}

TEST(WebRootElementTest, PagesThatMadeTheRootATableCellOrRowAreLaidOut) {
    struct Case {
        const char* what;
        std::string page;
    };
    const Case cases[] = {
        {"a cell by a rule", pageStyled("html{display:table-cell}")},
        {"a row by a rule", pageStyled("html{display:table-row}")},
        {"a row by the style attribute", pageStyled("", " style=\"display:table-row\"")},
        {"a cell made important", pageStyled("html{display:table-cell!important}")},
        {"a cell over the attribute's block",
         pageStyled("html{display:table-cell!important}", " style=\"display:block\"")},
        {"a row around a cell body", pageStyled("html{display:table-row}body{display:table-cell}")},
        {"a cell around a row body", pageStyled("html{display:table-cell}body{display:table-row}")},
        {"a positioned cell", pageStyled("html{display:table-cell;position:absolute}")},
        // The 158-byte page as it was filed.
        {"the page that was filed",
         "<!DOCTYPE html><html><head><style>html{display:table-cell}</style></head><body><p>text here</p>"
         "</body></html>"},
    };
    for (const auto& c : cases) EXPECT_EQ(fateOfPage(c.page), "laid out") << c.what;
}

TEST(WebRootElementTest, EveryDisplayFloatAndPositionOfTheRootLeavesThePageLaidOut) {
    const std::vector<std::string> displays = {"none",
                                               "block",
                                               "inline",
                                               "inline-block",
                                               "inline-table",
                                               "list-item",
                                               "table",
                                               "table-caption",
                                               "table-cell",
                                               "table-column",
                                               "table-column-group",
                                               "table-footer-group",
                                               "table-header-group",
                                               "table-row",
                                               "table-row-group",
                                               "inline-text",
                                               "flex",
                                               "contents"};
    std::vector<std::string> styles;
    for (const auto& display : displays) {
        styles.push_back("html{display:" + display + "}");
        styles.push_back("html{display:" + display + ";float:left}");
        styles.push_back("html{display:" + display + ";position:fixed}");
        styles.push_back("html{display:" + display + "}body{display:table-cell}");
    }
    for (const char* placing : {"float:right", "position:relative", "position:absolute"}) {
        styles.push_back(std::string("html{") + placing + "}");
        styles.push_back(std::string("body{") + placing + "}");
    }
    for (const auto& style : styles) EXPECT_EQ(fateOfPage(pageStyled(style)), "laid out") << style;
}

}  // namespace
