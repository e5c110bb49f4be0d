/*
 * Checks the two ways TXImage3 is made known: Register offers it to a design environment, and
 * RegisterXImage3Class adds it to the classes that form descriptions can name. A recording
 * environment stands in for the designer and keeps what it is offered, so that the tests can
 * create a component from it.
 */
#include "ximage/ximage3.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class RecordingEnvironment : public TDesignEnvironment {
public:
    void RegisterComponents(const std::string& page,
                            const std::vector<TComponentClass>& classes) override {
        pages.push_back(page);
        offered = classes;
    }
    std::vector<std::string> pages;
    std::vector<TComponentClass> offered;
};

TEST(Register, IsRefusedWithoutADesignEnvironment) {
    // A precondition: an environment left set by another test would make Register succeed.
    ASSERT_EQ(DesignEnvironment(), nullptr);
    try {
        Register();
        FAIL() << "Register succeeded without a design environment";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Invalid component registration");
    }
}

TEST(Register, OffersTheComponentOnTheSamplesPage) {
    RecordingEnvironment env;
    SetDesignEnvironment(&env);
    Register();
    // The environment is a local object, so the global pointer to it must be cleared before the
    // test ends.
    SetDesignEnvironment(nullptr);

    EXPECT_EQ(env.pages, std::vector<std::string>{"Samples"});
    ASSERT_EQ(env.offered.size(), 1u);
    EXPECT_EQ(env.offered[0].Name, "TXImage3");
    TComponent owner(nullptr);
    auto* made = dynamic_cast<TXImage3*>(env.offered[0].Create(&owner));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->BmpCount, 3);
    EXPECT_EQ(made->Owner(), &owner);
}

TEST(Register, FormDescriptionReadersKnowTheClassOnceItIsRegistered) {
    // Nothing registers it behind the program's back, at start-up or otherwise.
    EXPECT_EQ(FindComponentClass("TXImage3"), nullptr);
    // This lasts for the rest of the process, so the null check above holds only if nothing has
    // called it earlier.
    RegisterXImage3Class();
    const TComponentClass* cls = FindComponentClass("TXImage3");
    ASSERT_NE(cls, nullptr);
    TComponent form(nullptr);
    TComponent* made = cls->Create(&form);
    EXPECT_EQ(made->ClassName(), "TXImage3");
    EXPECT_EQ(static_cast<TXImage3*>(made)->BmpCount, 3);
}

} // namespace
