/*
 * Checks component ownership, lookup by name, the class registry and design-time registration.
 * Small helper classes record what happens: one logs its own destruction, one keeps the
 * notifications it receives, and one stands in for a design environment. Components are made with
 * new and left to their owner, so a test deletes one itself only to free it early or after taking
 * it from its owner. The registry and the design environment are shared state that outlives a
 * single call.
 */
#include "framework/core/classes.h"
#include "framework/core/image.h"
#include "framework/core/standard_classes.h"
#include "framework/core/stdctrls.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Records its name in a shared log when destroyed.
class Probe : public TComponent {
public:
    // The log is borrowed and must outlive the probe, so tests declare it before the owner that
    // frees the probes.
    Probe(TComponent* owner, std::string name, std::vector<std::string>* log)
        : TComponent(owner), log_(log) {
        SetName(std::move(name));
    }
    // Name() still works here because the base part is destroyed after this body.
    ~Probe() override { log_->push_back(Name()); }

private:
    std::vector<std::string>* log_;
};

// Keeps what it hears from its list.
class Watcher : public TComponent {
public:
    using TComponent::TComponent;
    std::vector<std::pair<TComponent*, TOperation>> heard;

protected:
    void Notification(TComponent* c, TOperation op) override { heard.emplace_back(c, op); }
};

TEST(Component, OwnerFreesWhatItOwnsLastFirst) {
    std::vector<std::string> log;
    {
        // The inner scope ends the owner's life before the log is compared.
        TComponent owner(nullptr);
        new Probe(&owner, "a", &log);
        auto* b = new Probe(&owner, "b", &log);
        new Probe(b, "b.1", &log);
        new Probe(&owner, "c", &log);
        // Only direct children count: "b.1" belongs to b, so the owner has three.
        EXPECT_EQ(owner.ComponentCount(), 3);
        EXPECT_EQ(owner.Components(1), b);
        EXPECT_EQ(b->Owner(), &owner);
        EXPECT_THROW(owner.Components(3), EListError);
        EXPECT_THROW(owner.Components(-1), EListError);
    }
    // A probe logs in its own destructor, before its base part frees what it owns.
    EXPECT_EQ(log, (std::vector<std::string>{"c", "b", "b.1", "a"}));
}

TEST(Component, LeavesItsOwnerWhenFreedFirst) {
    std::vector<std::string> log;
    Watcher owner(nullptr);
    auto* a = new Probe(&owner, "a", &log);
    auto* b = new Probe(&owner, "b", &log);
    // The owner has to drop its entry for a now, or it would delete a second time when it is
    // destroyed itself.
    delete a;
    EXPECT_EQ(owner.ComponentCount(), 1);
    EXPECT_EQ(owner.Components(0), b);
    // The two insertions were heard first, so the removal is at index 2. The pointer kept there is
    // only compared, as its object is gone.
    ASSERT_EQ(owner.heard.size(), 3u);
    EXPECT_EQ(owner.heard[2].first, a);
    EXPECT_EQ(owner.heard[2].second, TOperation::opRemove);
}

TEST(Component, MovesBetweenOwners) {
    TComponent first(nullptr);
    TComponent second(nullptr);
    auto* c = new TComponent(&first);
    // No RemoveComponent call comes first: inserting takes the component away from its present
    // owner.
    second.InsertComponent(c);
    EXPECT_EQ(c->Owner(), &second);
    EXPECT_EQ(first.ComponentCount(), 0);
    EXPECT_EQ(second.ComponentCount(), 1);
    second.RemoveComponent(c);
    EXPECT_EQ(c->Owner(), nullptr);
    // Without an owner, nothing else would free it.
    delete c;
}

TEST(Component, FindsOwnedComponentsByNameIgnoringCase) {
    TComponent owner(nullptr);
    auto* image = new TImage(&owner);
    image->SetName("xmg");
    // Gives the search for an empty name something it could wrongly match.
    new TComponent(&owner); // unnamed
    EXPECT_EQ(owner.FindComponent("XMG"), image);
    EXPECT_EQ(owner.FindComponent("xmg2"), nullptr);
    EXPECT_EQ(owner.FindComponent(""), nullptr);
}

// The first check holds only while nothing earlier in the same process has registered TImage.
TEST(ClassRegistry, MakesRegisteredClassesByName) {
    // Only what is registered: nothing at start-up behind the program's back.
    EXPECT_EQ(FindComponentClass("TImage"), nullptr);
    RegisterStandardClasses();
    RegisterStandardClasses(); // again: the same classes
    TComponent owner(nullptr);
    for (const char* name : {"TImage", "TButton"}) {
        const TComponentClass* cls = FindComponentClass(name);
        ASSERT_NE(cls, nullptr) << name;
        TComponent* made = cls->Create(&owner);
        EXPECT_EQ(made->ClassName(), name);
        EXPECT_EQ(made->Owner(), &owner);
    }
    EXPECT_EQ(FindComponentClass("TNoSuchThing"), nullptr);
    // Class lookup minds case, unlike FindComponent.
    EXPECT_EQ(FindComponentClass("timage"), nullptr);

    // The registered name is independent of the type's own: TComponent is entered here under
    // another one.
    RegisterComponentClass<TComponent>("TPlainComponent");
    ASSERT_NE(FindComponentClass("TPlainComponent"), nullptr);
    EXPECT_EQ(FindComponentClass("TPlainComponent")->Name, "TPlainComponent");
}

class RecordingEnvironment : public TDesignEnvironment {
public:
    void RegisterComponents(const std::string& page,
                            const std::vector<TComponentClass>& classes) override {
        // Flattens each call into (page, class name) pairs, so one comparison checks both the
        // pages and the order.
        for (const auto& c : classes) registered.emplace_back(page, c.Name);
    }
    std::vector<std::pair<std::string, std::string>> registered;
};

TEST(RegisterComponents, NeedsADesignEnvironment) {
    ASSERT_EQ(DesignEnvironment(), nullptr);
    // A try block instead of EXPECT_THROW, because the message is checked too.
    try {
        RegisterComponents("Standard", {ComponentClassOf<TButton>("TButton")});
        FAIL() << "registration without a design environment was accepted";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Invalid component registration");
    }

    RecordingEnvironment env;
    // SetDesignEnvironment returns the environment it replaces, here none.
    EXPECT_EQ(SetDesignEnvironment(&env), nullptr);
    RegisterComponents("Standard",
                       {ComponentClassOf<TButton>("TButton"), ComponentClassOf<TImage>("TImage")});
    // Clears the shared pointer before env, a local object, goes out of scope; otherwise later
    // registrations would reach a destroyed object.
    EXPECT_EQ(SetDesignEnvironment(nullptr), &env);
    EXPECT_EQ(env.registered, (std::vector<std::pair<std::string, std::string>>{
                                  {"Standard", "TButton"}, {"Standard", "TImage"}}));
}

} // namespace
