#include "game/services/local_analytics.h"

#include "game/quiz/card_answers.h"

void LocalGameAnalytics::NewDesignEvent(const std::string& name, float value, int levelNumber) {
    log_->Append({{"service", "GameAnalytics"},
                  {"kind", "design"},
                  {"name", name},
                  {"value", value},
                  {"level", levelNumber}});
}

void LocalGameAnalytics::NewProgressionEvent(int status, const std::string& progression,
                                             int levelNumber) {
    log_->Append({{"service", "GameAnalytics"},
                  {"kind", "progression"},
                  {"status", status},
                  {"name", progression},
                  {"level", levelNumber}});
}

void LocalGameAnalytics::NewAnswerEvent(const CardAnswer& answer) {
    log_->Append({{"service", "QuizDuel"},
                  {"kind", "answer"},
                  {"level", answer.level},
                  {"question", answer.question},
                  {"picture", answer.picture},
                  {"answer", answer.answerYes ? "yes" : "no"},
                  {"result", answer.right ? "right" : "wrong"},
                  {"ms", answer.touchableToReleaseMs}});
}

void LocalByteBrew::NewCustomEvent(const std::string& name, float value, int levelNumber) {
    log_->Append({{"service", "ByteBrew"},
                  {"kind", "custom"},
                  {"name", name},
                  {"value", value},
                  {"level", levelNumber}});
}

void LocalByteBrew::NewProgressionEvent(int type, const std::string& environment,
                                        const std::string& stage, int levelNumber) {
    log_->Append({{"service", "ByteBrew"},
                  {"kind", "progression"},
                  {"type", type},
                  {"environment", environment},
                  {"stage", stage},
                  {"level", levelNumber}});
}

GameServices GameServices::Local() {
    auto log = std::make_shared<AnalyticsLog>();
    GameServices services;
    services.gameAnalytics = std::make_shared<LocalGameAnalytics>(log);
    services.byteBrew = std::make_shared<LocalByteBrew>(log);
    services.socialSdk = std::make_shared<LocalSocialPlatformSdk>();
    return services;
}
