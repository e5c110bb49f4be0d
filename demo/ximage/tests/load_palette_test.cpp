#include "framework/core/dialogs.h"
#include "ximage/ximage3.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The iterator's own descriptor is counted as well, but in every call alike, so two counts can
// still be compared.
int OpenFileCount() {
    int n = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd")) ++n;
    return n;
}

// Answers the palette dialog from a queue (a name confirms, nothing cancels) and keeps what the
// dialog proposed; a dialog that finds the queue empty fails the test and is cancelled. Checks
// that no file stays open, and puts the dialog host from before back.
class LoadPalette : public testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep tests that run at the same time out of each other's
        // directory.
        dir = fs::temp_directory_path() /
              ("ovantra-ximage-" + std::to_string(getpid()) + "-" +
               testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        // The host captures this fixture, so TearDown has to remove it before the fixture is
        // destroyed.
        previousHost = SetOpenDialogHost([this](const TOpenDialogRequest& request) {
            asked.push_back(request);
            if (answers.empty()) {
                ADD_FAILURE() << "a dialog the test has no answer for";
                return std::optional<std::string>();
            }
            std::optional<std::string> answer = answers.front();
            answers.pop_front();
            return answer;
        });
        for (int i = 0; i < PalDataSize; ++i) xmg.PalData[i] = Marker(i);
        // Counted last, when the set-up holds no file open; TearDown expects the same number.
        openFiles = OpenFileCount();
    }

    void TearDown() override {
        SetOpenDialogHost(std::move(previousHost));
        EXPECT_TRUE(answers.empty()) << answers.size() << " answers left over";
        fs::remove_all(dir);
        EXPECT_EQ(OpenFileCount(), openFiles);
        EXPECT_EQ(xmg.ComponentCount(), 0); // the dialog is gone
    }

    // Only the low byte of i counts: Marker(1) is 0xC1, and Marker(1000), from 0x3E8, is 0x28.
    static std::uint8_t Marker(int i) { return static_cast<std::uint8_t>(0xC0 ^ i); }

    // A file of n bytes: byte k is k * 7 mod 256, with 0x1A, 0x0D, 0x0A, 0x0D 0x0A and 0x00
    // early on.
    std::string WriteFile(const std::string& name, int n) {
        std::vector<char> bytes(static_cast<std::size_t>(n));
        // Byte 100, for example, is 700 mod 256 = 188. Plain char may be signed, so the tests cast
        // back to an unsigned byte before comparing.
        for (int k = 0; k < n; ++k) bytes[static_cast<std::size_t>(k)] = static_cast<char>(k * 7);
        const char special[] = {0x1A, 0x0D, 0x0A, 0x0D, 0x0A, 0x00, 0x1A};
        for (std::size_t k = 0; k < sizeof special && k < bytes.size(); ++k) bytes[k] = special[k];
        const std::string path = (dir / name).string();
        std::ofstream(path, std::ios::binary).write(bytes.data(), n);
        // Holds the contents of the last file written, so a test that writes several can compare
        // only that one.
        expected = bytes;
        return path;
    }

    fs::path dir;
    TOpenDialogHost previousHost;
    TXImage3 xmg{nullptr, 1};
    std::deque<std::optional<std::string>> answers;
    std::vector<TOpenDialogRequest> asked;
    std::vector<char> expected;
    int openFiles = 0;
};

TEST_F(LoadPalette, FullFileIsTakenByteForByteWithoutLineEndOrEofHandling) {
    answers = {WriteFile("full.pal", 1024)};
    xmg.LoadPalette();
    for (int i = 0; i < PalDataSize; ++i)
        ASSERT_EQ(xmg.PalData[i], static_cast<std::uint8_t>(expected[i])) << "byte " << i;
}

TEST_F(LoadPalette, ShortFileLeavesTheRestAsItWas) {
    answers = {WriteFile("short.pal", 1000)};
    xmg.LoadPalette();
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(xmg.PalData[i], static_cast<std::uint8_t>(expected[i])) << "byte " << i;
    // The last 24 bytes must still be markers: a short read neither clears nor shifts them.
    for (int i = 1000; i < PalDataSize; ++i) ASSERT_EQ(xmg.PalData[i], Marker(i)) << "byte " << i;
}

TEST_F(LoadPalette, LongFileGivesOnlyItsFirst1024Bytes) {
    answers = {WriteFile("long.pal", 2000)};
    xmg.LoadPalette();
    for (int i = 0; i < PalDataSize; ++i)
        ASSERT_EQ(xmg.PalData[i], static_cast<std::uint8_t>(expected[i])) << "byte " << i;
}

TEST_F(LoadPalette, ProposesColor1FirstAndThenTheLastConfirmedName) {
    const std::string missing = (dir / "missing.pal").string();
    const std::string real = WriteFile("real.pal", 1024);
    // Confirm, cancel, confirm, cancel: each dialog shows what the one before it left as the
    // proposed name. The first file is never created, yet its name is proposed again.
    answers = {missing, std::nullopt, real, std::nullopt};
    for (int i = 0; i < 4; ++i) xmg.LoadPalette();

    ASSERT_EQ(asked.size(), 4u);
    for (const TOpenDialogRequest& r : asked) {
        EXPECT_EQ(r.Title, "Open Palette File");
        EXPECT_EQ(r.Filter, "Palette files (*.pal)|*.PAL");
        EXPECT_EQ(r.InitialDir, "");
    }
    EXPECT_EQ(asked[0].FileName, "color1.pal");
    EXPECT_EQ(asked[1].FileName, missing);
    EXPECT_EQ(asked[2].FileName, missing); // a cancel keeps the name
    EXPECT_EQ(asked[3].FileName, real);
    EXPECT_EQ(xmg.PalFileName, real);
}

TEST_F(LoadPalette, MissingFileOrCancelChangesNoColour) {
    answers = {(dir / "nowhere.pal").string(), std::nullopt};
    xmg.LoadPalette();
    // The name is taken over on confirmation, even though the file cannot be opened.
    EXPECT_EQ(xmg.PalFileName, (dir / "nowhere.pal").string());
    xmg.LoadPalette();
    EXPECT_EQ(xmg.PalFileName, (dir / "nowhere.pal").string());
    for (int i = 0; i < PalDataSize; ++i) ASSERT_EQ(xmg.PalData[i], Marker(i)) << "byte " << i;
}

TEST_F(LoadPalette, DirectoryInPlaceOfAFileReadsNothing) {
    // On Linux a directory can be opened for reading but not read, so this reaches a different
    // failure than a missing file.
    answers = {dir.string()};
    xmg.LoadPalette();
    for (int i = 0; i < PalDataSize; ++i) ASSERT_EQ(xmg.PalData[i], Marker(i)) << "byte " << i;
}

TEST_F(LoadPalette, BitmapsKeepTheirColoursUntilAssignPalette) {
    xmg.AssignPalette(0);
    const std::uint32_t before = xmg.Bmp[0]->Colour(1);
    answers = {WriteFile("colours.pal", 1024)};
    xmg.LoadPalette();
    EXPECT_EQ(xmg.Bmp[0]->Colour(1), before);
    xmg.AssignPalette(0);
    // Entry 1 sits in bytes 4 to 6, which this file fills with 0x0A, 0x00 and 0x1A, so the colour
    // is 0xFF0A001A.
    EXPECT_EQ(xmg.Bmp[0]->Colour(1), 0xFF000000u | std::uint32_t{xmg.PalData[4]} << 16 |
                                         std::uint32_t{xmg.PalData[5]} << 8 | xmg.PalData[6]);
}

TEST_F(LoadPalette, DialogGoesAwayWhenItsHostFails) {
    // Replaces the fixture's host for this test; TearDown still puts back the one from before the
    // fixture. It also checks that the dialog was freed although the exception passed through
    // LoadPalette.
    SetOpenDialogHost([](const TOpenDialogRequest&) -> std::optional<std::string> {
        throw Exception("dialog host failed");
    });
    EXPECT_THROW(xmg.LoadPalette(), Exception);
    EXPECT_TRUE(xmg.PalFileName.empty());
}

// Uses no fixture, so that no dialog host is installed; the byte set beforehand must come through
// unchanged.
TEST(LoadPaletteWithoutHost, ActsAsCancelled) {
    TXImage3 xmg(nullptr, 0);
    xmg.PalData[0] = 5;
    xmg.LoadPalette();
    EXPECT_TRUE(xmg.PalFileName.empty());
    EXPECT_EQ(xmg.PalData[0], 5);
}

} // namespace
