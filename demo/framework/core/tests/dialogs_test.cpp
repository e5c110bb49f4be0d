/*
 * Runs the open dialog and ShowMessage against hosts that are plain lambdas, so no window opens.
 * The hosts and ForceCurrentDirectory are global state, which is why the fixture swaps them out
 * before a test and back after it. A test installs a host, triggers the dialog or message, and
 * then checks both what the host was asked and what the caller got back.
 */
#include "framework/core/dialogs.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Each test starts without hosts and with the flag clear; the hosts and the flag from before
// are put back afterwards.
class DialogHosts : public testing::Test {
protected:
    void SetUp() override {
        // Installing a host returns the one it replaces, so one call both clears the host and
        // saves it for TearDown.
        openDialogHost = SetOpenDialogHost({});
        messageHost = SetMessageHost({});
        forceCurrentDirectory = std::exchange(ForceCurrentDirectory, false);
    }
    void TearDown() override {
        SetOpenDialogHost(std::move(openDialogHost));
        SetMessageHost(std::move(messageHost));
        ForceCurrentDirectory = forceCurrentDirectory;
    }

private:
    TOpenDialogHost openDialogHost;
    TMessageHost messageHost;
    bool forceCurrentDirectory = false;
};

TEST_F(DialogHosts, OpenDialogWithoutHostIsCancelled) {
    TOpenDialog dialog(nullptr);
    dialog.SetFileName("keep.pal");
    EXPECT_FALSE(dialog.Execute());
    // A cancelled dialog leaves the proposed name as it was.
    EXPECT_EQ(dialog.FileName(), "keep.pal");
}

TEST_F(DialogHosts, OpenDialogProposesItsSettingsAndTakesTheAnswer) {
    std::vector<TOpenDialogRequest> asked;
    std::optional<std::string> answer = "/tmp/chosen.pal";
    SetOpenDialogHost([&](const TOpenDialogRequest& r) {
        // Kept as a copy, since the dialog's file name changes between the two runs compared
        // below.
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

    // The host captures answer by reference, so from here on it returns an empty optional, which
    // stands for a cancelled dialog.
    answer.reset();
    EXPECT_FALSE(dialog->Execute());
    EXPECT_EQ(dialog->FileName(), "/tmp/chosen.pal");

    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].Title, "Open");
    EXPECT_EQ(asked[0].Filter, "All (*.*)|*.*");
    EXPECT_EQ(asked[0].FileName, "first.pal");
    EXPECT_EQ(asked[0].InitialDir, "");
    EXPECT_TRUE(asked[0].ForceCurrentDirectory);
    // The second run proposes the name chosen in the first, not "first.pal".
    EXPECT_EQ(asked[1].FileName, "/tmp/chosen.pal");
}

TEST_F(DialogHosts, ShowMessageGoesToTheHost) {
    std::vector<std::string> shown;
    EXPECT_FALSE(SetMessageHost([&](const std::string& text) { shown.push_back(text); }));
    ShowMessage("Geometry error!");
    EXPECT_EQ(shown, (std::vector<std::string>{"Geometry error!"}));
    // Returns the host installed above, and takes it out before shown, which it refers to, goes
    // out of scope.
    EXPECT_TRUE(SetMessageHost({}));
}

} // namespace
