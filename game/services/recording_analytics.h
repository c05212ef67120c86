#pragma once
#include <string>
#include <vector>

#include "game/services/analytics_services.h"

/// Analytics services that only remember what they were told, as one line
/// of text per call in a journal they may share (so the order across both
/// services shows). For tests; declare before the world that refers to them.
struct AnalyticsJournal {
    std::vector<std::string> lines;
    int flushes = 0;
};

class RecordingGameAnalytics : public IGameAnalyticsService {
  public:
    explicit RecordingGameAnalytics(AnalyticsJournal& journal) : journal_(journal) {}
    void Initialize() override { journal_.lines.push_back("GameAnalytics initialize"); }
    void NewDesignEvent(const std::string& name, float value, int /*levelNumber*/) override {
        journal_.lines.push_back("GameAnalytics design " + name + " " + Number(value));
    }
    void NewProgressionEvent(int status, const std::string& progression,
                             int /*levelNumber*/) override {
        journal_.lines.push_back("GameAnalytics progression " + std::to_string(status) + " " +
                                 progression);
    }
    void Flush() override { ++journal_.flushes; }

  private:
    static std::string Number(float v) {
        std::string s = std::to_string(v);
        s.erase(s.find_last_not_of('0') + 1);
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    }
    AnalyticsJournal& journal_;
};

class RecordingByteBrew : public IByteBrewService {
  public:
    explicit RecordingByteBrew(AnalyticsJournal& journal) : journal_(journal) {}
    void InitializeByteBrew() override {
        journal_.lines.push_back("ByteBrew initialize");
        initialized = readyOnInitialize;
    }
    bool IsByteBrewInitialized() const override { return initialized; }
    void NewCustomEvent(const std::string& name, float value, int /*levelNumber*/) override {
        journal_.lines.push_back("ByteBrew custom " + name + " " +
                                 std::to_string(static_cast<int>(value)));
    }
    void NewProgressionEvent(int type, const std::string& environment, const std::string& stage,
                             int /*levelNumber*/) override {
        journal_.lines.push_back("ByteBrew progression " + std::to_string(type) + " " +
                                 environment + "|" + stage);
    }
    void Flush() override { ++journal_.flushes; }

    bool readyOnInitialize = true;
    bool initialized = false;

  private:
    AnalyticsJournal& journal_;
};
