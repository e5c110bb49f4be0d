/*
 * Checks that open dialogs and messages go through replaceable hosts, which the tests supply as
 * lambdas. The first test has no host, the second scripts a host's answers and compares the
 * requests it received, and the last collects message texts.
 */
#include "platform/core/dialogs.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// Installs a host for the test's duration and puts the one before back.
class DialogHosts : public testing::Test {
protected:
    // The hosts outlive a test, while their lambdas capture its locals by reference; one left
    // installed could use dead variables in the next test.
    void TearDown() override {
        SetOpenDialogHost({});
        SetMessageHost({});
        ForceCurrentDirectory = false;
    }
};

TEST_F(DialogHosts, OpenDialogWithoutHostIsCancelled) {
    TOpenDialog dialog(nullptr);
    dialog.SetFileName("keep.pal");
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(dialog.FileName(), "keep.pal");
}

TEST_F(DialogHosts, OpenDialogProposesItsSettingsAndTakesTheAnswer) {
    std::vector<TOpenDialogRequest> asked;
    std::optional<std::string> answer = "/tmp/chosen.pal";
    SetOpenDialogHost([&](const TOpenDialogRequest& r) {
        asked.push_back(r);
        return answer;
    });
    ForceCurrentDirectory = true;

    TComponent owner(nullptr);
    auto* dialog = new TOpenDialog(&owner);
    dialog->SetTitle("Open");
    dialog->SetFilter("All (*.*)|*.*");
    dialog->SetFileName("first.pal");
    EXPECT_TRUE(dialog->Execute());
    EXPECT_EQ(dialog->FileName(), "/tmp/chosen.pal");

    // The host reads answer by reference, so emptying it turns the second Execute into a cancel,
    // which must keep the name chosen before.
    answer.reset();
    EXPECT_FALSE(dialog->Execute());
    EXPECT_EQ(dialog->FileName(), "/tmp/chosen.pal");

    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].Title, "Open");
    EXPECT_EQ(asked[0].Filter, "All (*.*)|*.*");
    EXPECT_EQ(asked[0].FileName, "first.pal");
    EXPECT_EQ(asked[0].InitialDir, "");
    EXPECT_TRUE(asked[0].ForceCurrentDirectory);
    EXPECT_EQ(asked[1].FileName, "/tmp/chosen.pal");
}

TEST_F(DialogHosts, ShowMessageGoesToTheHost) {
    std::vector<std::string> shown;
    // The result tests false while no host was set, true once one was.
    EXPECT_FALSE(SetMessageHost([&](const std::string& text) { shown.push_back(text); }));
    ShowMessage("Geometry error!");
    EXPECT_EQ(shown, (std::vector<std::string>{"Geometry error!"}));
    EXPECT_TRUE(SetMessageHost({}));
}

} // namespace
