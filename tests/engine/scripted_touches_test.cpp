#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/scripted_touches.h"

namespace {

using engine::Input;
using engine::ScriptedTouches;
using engine::TouchPhase;

/// This frame's touches as "id:phase" and the pointer as down/held/up.
std::string Frame(ScriptedTouches& touches, Input& input) {
    touches.Apply(input);
    std::string out;
    for (const engine::Touch& t : input.touches())
        out += std::to_string(t.fingerId) + ":" + "BMSEC"[static_cast<int>(t.phase)] + " ";
    out += input.GetPointerDown() ? "down" : (input.GetPointerUp() ? "up" : "");
    out += input.GetPointer() ? " held" : "";
    input.EndFrame();
    return out;
}

TEST(ScriptedTouches, FingersGoThroughTheirPhasesAndTheFirstDrivesThePointer) {
    Input input;
    ScriptedTouches touches;
    const int a = touches.Down({10, 10});
    EXPECT_EQ(Frame(touches, input), "0:B down held");
    const int b = touches.Down({50, 10});
    touches.Move(a, {12, 10});
    EXPECT_EQ(Frame(touches, input), "0:M 1:B  held");
    EXPECT_EQ(input.pointerPosition(), (engine::Vector2{12, 10}));
    EXPECT_EQ(Frame(touches, input), "0:S 1:S  held");

    // The pointer's finger lifted while the other stays down: the pointer
    // passes to it, still held, with no release and no new press.
    touches.Up(a);
    EXPECT_EQ(Frame(touches, input), "0:E 1:S  held");
    EXPECT_EQ(input.pointerPosition(), (engine::Vector2{50, 10}));
    // A new finger takes the lowest free id and does not take the pointer
    // while another finger is down; it does once it is the only one.
    const int c = touches.Down({90, 10});
    EXPECT_EQ(c, 0);
    touches.Up(b, true);
    EXPECT_EQ(Frame(touches, input), "1:C 0:B  held");
    EXPECT_EQ(input.pointerPosition(), (engine::Vector2{90, 10}));
    EXPECT_EQ(Frame(touches, input), "0:S  held");
    touches.Up(c);
    EXPECT_EQ(Frame(touches, input), "0:E up");
    EXPECT_EQ(Frame(touches, input), "");

    // Down and up before a frame: Began, then Ended a frame later.
    touches.Up(touches.Down({5, 5}));
    EXPECT_EQ(Frame(touches, input), "0:B down held");
    EXPECT_EQ(Frame(touches, input), "0:E up");
    EXPECT_EQ(touches.downCount(), 0u);
}

}  // namespace
