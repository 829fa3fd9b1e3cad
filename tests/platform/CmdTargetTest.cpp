// Command routing: the first target of the chain that handles a command ends the search;
// a command nobody handles is disabled.
#include "platform/core/CCmdTarget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int kCopy = 57634;
constexpr int kSave = 57603;
constexpr int kAbout = 57664;
constexpr int kUndo = 57643;
constexpr int kOutputPane = 32772;

// Handlers append here as they run, so the list shows which targets ran and in what order. It
// outlives the fixture, so SetUp clears it to keep one test's calls out of the next.
std::vector<std::string> g_calls;

class View : public CCmdTarget {
public:
    View() {
        OnCommand(kCopy, &View::OnEditCopy);
        OnUpdateCommand(kCopy, &View::OnUpdateEditCopy);
    }
    bool hasSelection = false;
    void OnEditCopy() { g_calls.push_back("view copy"); }
    void OnUpdateEditCopy(CCmdUI* ui) { ui->Enable(hasSelection); }
};

class Document : public CCmdTarget {
public:
    Document() {
        OnCommand(kSave, [] { g_calls.push_back("document save"); });
        // The view handles kCopy too and comes earlier in the chain. This entry would show up in
        // g_calls if a command disabled by the view were passed on instead of stopped.
        OnCommand(kCopy, [] { g_calls.push_back("document copy"); });
    }
};

class Frame : public CCmdTarget {
public:
    Frame() {
        OnCommand(kOutputPane, [] { g_calls.push_back("frame pane"); });
        OnUpdateCommand(kOutputPane, [](CCmdUI* ui) { ui->SetCheck(0); });
    }
};

class App : public CCmdTarget {
public:
    App() {
        OnCommand(kAbout, [] { g_calls.push_back("app about"); });
        OnCommand(kSave, [] { g_calls.push_back("app save"); });
    }
};

class CmdRoutingTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
    View view;
    Document document;
    Frame frame;
    App app;
    // The chain holds addresses of fixture members, front to back in routing order. The targets
    // are declared before the router and so are destroyed after it.
    CCmdRouter router{[this] { return std::vector<CCmdTarget*>{&view, &document, &frame, &app}; }};
};

TEST_F(CmdRoutingTest, FirstHandlerInChainWins) {
    EXPECT_TRUE(router.Execute(kSave));
    EXPECT_TRUE(router.Execute(kAbout));
    EXPECT_TRUE(router.Execute(kOutputPane));
    EXPECT_EQ(g_calls, (std::vector<std::string>{"document save", "app about", "frame pane"}));
}

TEST_F(CmdRoutingTest, UpdateHandlerDecidesAndDisabledCommandsDoNotRun) {
    EXPECT_FALSE(router.IsEnabled(kCopy));
    EXPECT_FALSE(router.Execute(kCopy)); // the view disables it: neither view nor document runs
    view.hasSelection = true;
    EXPECT_TRUE(router.IsEnabled(kCopy));
    EXPECT_TRUE(router.Execute(kCopy));
    EXPECT_EQ(g_calls, (std::vector<std::string>{"view copy"}));
}

TEST_F(CmdRoutingTest, UnhandledCommandsAreDisabled) {
    CCmdUI ui(kUndo);
    // Starts from enabled, so the false seen after Update must have been set by the router and
    // cannot be left over from before.
    ui.Enable(true);
    EXPECT_FALSE(router.Update(kUndo, ui));
    EXPECT_FALSE(ui.IsEnabled());
    EXPECT_FALSE(router.Execute(kUndo));
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(CmdRoutingTest, CommandWithoutUpdateHandlerIsEnabledAndChecksAreReported) {
    EXPECT_TRUE(router.IsEnabled(kSave));
    CCmdUI ui(kOutputPane);
    EXPECT_TRUE(router.Update(kOutputPane, ui));
    EXPECT_TRUE(ui.IsEnabled()); // an update handler that says nothing leaves it enabled
    // SetCheck(0) asks for an unchecked item. The value 0 alone could not show that a handler had
    // spoken, so CheckChanged reports that separately.
    EXPECT_TRUE(ui.CheckChanged());
    EXPECT_EQ(ui.GetCheck(), 0);
}

TEST_F(CmdRoutingTest, NullTargetsAreSkippedAndRangesRoute) {
    class Mru : public CCmdTarget {
    public:
        Mru() {
            OnCommandRange(57616, 57619, [this](int id) { last = id; });
        }
        int last = 0;
    } mru;
    CCmdRouter sparse([&] { return std::vector<CCmdTarget*>{nullptr, &mru}; });
    // The null entry comes first and must be stepped over to reach mru. 57618 lies within 57616 to
    // 57619 and arrives as the handler's argument; 57620 is just past the end and finds no
    // handler.
    EXPECT_TRUE(sparse.Execute(57618));
    EXPECT_EQ(mru.last, 57618);
    EXPECT_FALSE(sparse.Execute(57620));
}

} // namespace
