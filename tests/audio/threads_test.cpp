// The two threads the mixer serves, run for real: the game thread queues
// commands while an audio callback thread drains them. Under the tsan preset
// these are the tests that would show a data race between the two.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <thread>
#include <vector>

#include "engine/audio/command_ring.h"
#include "engine/audio/mixer.h"

namespace {

TEST(AudioThreads, EveryPushedItemArrivesOnceAndInOrderAcrossThreads) {
    constexpr std::uint32_t kItems = 200000;
    engine::CommandRing<std::uint32_t, 64> ring;  // small, so it fills and drains often
    std::thread producer([&] {
        for (std::uint32_t i = 1; i <= kItems;) {
            if (ring.Push(i))
                ++i;
            else
                std::this_thread::yield();
        }
    });
    std::uint32_t expected = 1;
    bool inOrder = true;
    while (expected <= kItems) {
        std::uint32_t item = 0;
        if (!ring.Pop(item)) {
            std::this_thread::yield();
            continue;
        }
        inOrder = inOrder && item == expected;
        ++expected;
    }
    producer.join();
    EXPECT_TRUE(inOrder);
    std::uint32_t extra = 0;
    EXPECT_FALSE(ring.Pop(extra)) << "nothing arrives twice";
}

TEST(AudioThreads, TheCallbackMixesWhileTheGameThreadPlaysAndStops) {
    std::vector<engine::SoundClip> clips;
    for (int c = 0; c < 4; ++c) {
        std::vector<float> samples(2000);
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = 0.9f * std::sin(0.01f * static_cast<float>((c + 1) * i));
        clips.push_back({"tone", std::move(samples)});
    }
    engine::Mixer mixer(std::move(clips));
    std::atomic<bool> done{false};
    std::atomic<bool> clipped{false};
    std::thread callback([&] {
        std::vector<float> block(256);
        while (!done.load(std::memory_order_acquire)) {
            mixer.Mix(block.data(), block.size());
            for (float s : block)
                if (!(s >= -1.0f && s <= 1.0f)) clipped.store(true);
        }
    });
    for (int i = 0; i < 20000; ++i) {
        mixer.Play(i % 4, 1.0f);
        if (i % 97 == 0) mixer.StopAll();
        if (i % 64 == 0) std::this_thread::yield();
    }
    done.store(true, std::memory_order_release);
    callback.join();
    EXPECT_FALSE(clipped.load()) << "every mixed sample stays inside [-1, 1]";
}

}  // namespace
