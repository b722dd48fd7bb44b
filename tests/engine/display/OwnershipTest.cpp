// Ownership and detaching: nothing dangles when either side of a parent link is destroyed.
#include <gtest/gtest.h>

#include <memory>

#include "engine/display/Container.h"
#include "engine/display/Quad.h"
#include "engine/input/TouchEvent.h"

using namespace engine;

namespace {

TEST(Ownership, DestroyedChildLeavesItsParent) {
    Container box;
    {
        // The quad is borrowed: it lives on the stack and dies before the container, so its own
        // destructor has to take it out of the child list.
        Quad q(1, 1);
        box.addChild(q);
        EXPECT_EQ(box.numChildren(), 1);
    }
    EXPECT_EQ(box.numChildren(), 0);
}

TEST(Ownership, DestroyedContainerDetachesChildrenItDoesNotOwn) {
    Quad q(1, 1);
    {
        Container box;
        box.addChild(q);
        EXPECT_EQ(q.parent(), &box);
    }
    EXPECT_EQ(q.parent(), nullptr);
}

TEST(Ownership, OwnedChildrenGoWithTheContainerOrOnRemoval) {
    bool gone1 = false, gone2 = false;
    auto box = std::make_unique<Container>();
    auto& a = box->addOwnedChild(std::make_unique<Quad>(1, 1));
    auto& b = box->addOwnedChild(std::make_unique<Quad>(1, 1));
    // The listeners set flags outside the quads, so the test can learn of their end without
    // touching a destroyed object. After the removal below, `a` must not be used again.
    a.addDestroyListener([&](DisplayObject&) { gone1 = true; });
    b.addDestroyListener([&](DisplayObject&) { gone2 = true; });
    box->removeChild(a);
    EXPECT_TRUE(gone1);
    EXPECT_FALSE(gone2);
    box.reset();
    EXPECT_TRUE(gone2);
}

TEST(Ownership, ReleaseHandsAnOwnedChildBack) {
    Container box;
    auto& q = box.addOwnedChild(std::make_unique<Quad>(1, 1));
    std::unique_ptr<DisplayObject> back = box.releaseChild(q);
    // The object itself is not replaced, so the reference `q` stays valid for as long as `back`
    // holds it.
    EXPECT_EQ(back.get(), &q);
    EXPECT_EQ(q.parent(), nullptr);
    EXPECT_EQ(box.numChildren(), 0);
}

TEST(Ownership, MovingAnOwnedChildMovesOwnership) {
    auto first = std::make_unique<Container>();
    Container second;
    auto& q = first->addOwnedChild(std::make_unique<Quad>(1, 1));
    // addChild() takes a plain reference, yet it carries over the ownership the first container
    // had. Otherwise the reset below would destroy `q`.
    second.addChild(q);
    first.reset();
    EXPECT_EQ(q.parent(), &second);
    EXPECT_TRUE(second.owns(q));
}

TEST(Ownership, NestedOwnedTreeWithBorrowedLeafIsClean) {
    // Declared outside the block so that it outlives the tree; `mid` must detach it but not delete
    // it.
    Quad borrowed(1, 1);
    {
        Container root;
        auto& mid = root.addOwnedChild(std::make_unique<Container>());
        mid.addChild(borrowed);
        mid.addOwnedChild(std::make_unique<Quad>(2, 2));
    }
    EXPECT_EQ(borrowed.parent(), nullptr);
}

TEST(Ownership, RefusesCycles) {
    Container outer, inner;
    outer.addChild(inner);
    // Refused without a throw: `outer` simply stays without a parent. Adding a container to itself
    // is the shortest cycle.
    inner.addChild(outer);
    EXPECT_EQ(outer.parent(), nullptr);
    inner.addChild(inner);
    EXPECT_EQ(inner.numChildren(), 0);
}

TEST(Ownership, ListenerMayDestroyTheObjectDuringDispatch) {
    Container box;
    auto& q = box.addOwnedChild(std::make_unique<Quad>(1, 1));
    int calls = 0;
    q.addTouchListener([&](TouchEvent&) {
        ++calls;
        // Removal destroys `q` while its listeners are being run, so nothing after this line may
        // touch it. The dispatch must notice and stop, which leaves the second listener uncalled
        // and the count at 1.
        box.removeChild(q);
    });
    q.addTouchListener([&](TouchEvent&) { ++calls; });
    TouchEvent event;
    q.dispatchTouch(event);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(box.numChildren(), 0);
}

}  // namespace
