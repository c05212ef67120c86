#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "game/persistence/save_stream.h"
#include "graph_description.h"
#include "tests/support/temp_folder.h"

// Our save stream against .NET's BinaryFormatter (Mono's), for a table of
// graphs: the bytes must be equal, BinaryFormatter must read our files back to
// the same values, and our reader must read BinaryFormatter's files.

namespace {

using Bytes = std::vector<std::uint8_t>;
using Dovra::SaveLoadManager::ReadGameDataStream;
using Dovra::SaveLoadManager::WriteGameDataStream;

float FromBits(std::uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

GameData Fresh() {
    return GameData(0, 0.5f, {0, 0, 0}, {0, 0, 0}, 1, {0, 0, 0}, {0, 0, 0}, 4, 10);
}

struct Graph {
    std::string name;
    GameData data;
};

std::vector<Graph> Graphs() {
    std::vector<Graph> graphs;
    auto add = [&graphs](std::string name, auto change) {
        GameData g = Fresh();
        change(g);
        graphs.push_back({std::move(name), g});
    };
    add("fresh defaults", [](GameData&) {});
    add("empty level order", [](GameData& g) { g.Settings.RemoteLevelOrder = ""; });
    add("level order", [](GameData& g) { g.Settings.RemoteLevelOrder = "3/1/2"; });
    add("200 character level order", [](GameData& g) {
        std::string order;
        while (order.size() < 200) order += std::to_string(order.size() % 10);
        g.Settings.RemoteLevelOrder = order;
    });
    add("non-ASCII level order",
        [](GameData& g) { g.Settings.RemoteLevelOrder = "Ünïcødé/レベル/🙂/Ω"; });
    add("negative and zero floats", [](GameData& g) {
        g.Settings.CameraMoveMin = -12.75f;
        g.Settings.CameraMoveMax = 0;
        g.Settings.FreeCameraAngles = {-0.0f, -1e-3f, -360};
        g.Player.PlayerSpeed = -3.5f;
    });
    add("denormal floats", [](GameData& g) {
        g.Settings.FreeCameraPositionOffset.X = std::numeric_limits<float>::denorm_min();
        g.Player.PlayerRotation = {1e-40f, -1e-42f, 0, 1};
    });
    add("infinite floats", [](GameData& g) {
        g.Settings.TargetCameraFollowSpeed = std::numeric_limits<float>::infinity();
        g.Settings.TargetCameraLookSpeedDefault = -std::numeric_limits<float>::infinity();
    });
    add("NaN floats", [](GameData& g) {
        g.Player.PlayerSpeed = FromBits(0x7fc00000);                 // quiet NaN
        g.Settings.CameraMoveMin = FromBits(0xffc00000);             // what 0f/0f gives in C#
        g.Settings.TargetCameraLookOffset.Y = FromBits(0x7fa00001);  // with a payload
    });
    add("money 0", [](GameData& g) { g.Player.Money = 0; });
    add("money INT32_MAX", [](GameData& g) {
        g.Player.Money = std::numeric_limits<std::int32_t>::max();
        g.LevelNumber = 123456;
    });
    add("tutorial finished", [](GameData& g) {
        g.Player.TutorialFinished = true;
        g.Settings.Sounds = false;
        g.LevelNumber = 7;
    });
    return graphs;
}

std::string Quote(const std::string& s) {
    return "'" + s + "'";
}

/// Runs `command`; returns its standard output, or fails the test on a non-zero exit.
std::string RunCommand(const std::string& command) {
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        ADD_FAILURE() << "cannot run " << command;
        return out;
    }
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    int status = ::pclose(pipe);
    EXPECT_EQ(status, 0) << command;
    return out;
}

Bytes ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), {});
}

void WriteFile(const std::filesystem::path& path, const void* data, std::size_t size) {
    std::ofstream(path, std::ios::binary)
        .write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
}

class BinaryFormatterTest : public ::testing::Test {
  protected:
    // Mono starts slowly, so the whole table goes through it in two calls, once.
    static void SetUpTestSuite() {
        if (std::strlen(QUIZ_COMPAT_SKIP) != 0) {
            skip_ = QUIZ_COMPAT_SKIP;
            return;
        }
        if (!std::filesystem::exists(QUIZ_COMPAT_EXE)) {
            skip_ = std::string("the C# side was not built: ") + QUIZ_COMPAT_EXE + " is missing";
            return;
        }
        if (std::system((std::string(QUIZ_MONO) + " --version >/dev/null 2>&1").c_str()) != 0) {
            skip_ = std::string(QUIZ_MONO) + " does not run";
            return;
        }
        temp_ = std::make_unique<testing_support::TempFolder>();
        folder_ = temp_->path();

        graphs_ = Graphs();
        std::string write = Quote(QUIZ_MONO) + " " + Quote(QUIZ_COMPAT_EXE) + " write";
        std::string read = Quote(QUIZ_MONO) + " " + Quote(QUIZ_COMPAT_EXE) + " read";
        for (std::size_t i = 0; i < graphs_.size(); ++i) {
            const std::string description = save_compat::Describe(graphs_[i].data);
            const Bytes ours = WriteGameDataStream(graphs_[i].data);
            const auto descriptionFile = folder_ / ("graph" + std::to_string(i) + ".txt");
            const auto oursFile = folder_ / ("ours" + std::to_string(i) + ".dovra");
            WriteFile(descriptionFile, description.data(), description.size());
            WriteFile(oursFile, ours.data(), ours.size());
            write += " " + Quote(descriptionFile.string()) + " " + Quote(Theirs(i).string());
            read += " " + Quote(oursFile.string());
        }
        RunCommand(write);
        std::string printed = RunCommand(read);
        for (std::size_t at = 0; at < printed.size();) {
            std::size_t end = printed.find("==\n", at);
            if (end == std::string::npos) break;
            readBack_.push_back(printed.substr(at, end - at));
            at = end + 3;
        }
    }

    static void TearDownTestSuite() { temp_.reset(); }

    void SetUp() override {
        if (!skip_.empty()) GTEST_SKIP() << skip_;
    }

    static std::filesystem::path Theirs(std::size_t i) {
        return folder_ / ("theirs" + std::to_string(i) + ".dovra");
    }

    static inline std::string skip_;
    static inline std::unique_ptr<testing_support::TempFolder> temp_;
    static inline std::filesystem::path folder_;
    static inline std::vector<Graph> graphs_;
    static inline std::vector<std::string> readBack_;
};

TEST_F(BinaryFormatterTest, WritesTheSameBytesAsOurWriter) {
    for (std::size_t i = 0; i < graphs_.size(); ++i) {
        SCOPED_TRACE(graphs_[i].name);
        EXPECT_EQ(ReadBytes(Theirs(i)), WriteGameDataStream(graphs_[i].data));
    }
}

TEST_F(BinaryFormatterTest, ReadsOurFilesToTheSameValues) {
    ASSERT_EQ(readBack_.size(), graphs_.size());
    for (std::size_t i = 0; i < graphs_.size(); ++i) {
        SCOPED_TRACE(graphs_[i].name);
        EXPECT_EQ(readBack_[i], save_compat::Describe(graphs_[i].data));
    }
}

TEST_F(BinaryFormatterTest, OurReaderReadsItsFilesToTheSameValues) {
    for (std::size_t i = 0; i < graphs_.size(); ++i) {
        SCOPED_TRACE(graphs_[i].name);
        std::shared_ptr<GameData> read = ReadGameDataStream(ReadBytes(Theirs(i)));
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(save_compat::Describe(*read), save_compat::Describe(graphs_[i].data));
    }
}

}  // namespace
