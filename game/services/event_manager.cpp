#include "game/services/event_manager.h"

#include "game/quiz/card_answers.h"
#include "game/services/analytics_services.h"
#include "game/services/progression_event_service.h"

namespace {
constexpr const char* kProgressionEnvironment = "Level";
}

void EventManager::OnCreate() {
    Instance = this;
}

void EventManager::OnEnable() {
    CardAnswers::OnCardAnswered.Add(this, &EventManager::OnCardAnsweredEvent);
}

void EventManager::OnDisable() {
    CardAnswers::OnCardAnswered.Remove(this, &EventManager::OnCardAnsweredEvent);
}

void EventManager::OnCardAnsweredEvent(const CardAnswer& answer) {
    if (UseGameAnalytics && GameAnalytics) GameAnalytics->NewAnswerEvent(answer);
}

void EventManager::SendCustomEvent(const std::string& key, int levelNumber, int value) {
    const float amount = static_cast<float>(value);
    if (UseGameAnalytics && GameAnalytics)
        GameAnalytics->NewDesignEvent(key + " - Level " + std::to_string(levelNumber), amount,
                                      levelNumber);
    if (UseByteBrew && ByteBrew)
        ByteBrew->NewCustomEvent(key + " - Level " + std::to_string(levelNumber), amount,
                                 levelNumber);
}

void EventManager::SendProgressionEvent(ProgressionTypes eventType, int levelNumber) {
    const int status = static_cast<int>(eventType);
    if (UseGameAnalytics && GameAnalytics)
        GameAnalytics->NewProgressionEvent(status, ProgressionName(levelNumber), levelNumber);
    if (UseByteBrew && ByteBrew)
        ByteBrew->NewProgressionEvent(status - 1, kProgressionEnvironment,
                                      ProgressionName(levelNumber), levelNumber);
    for (ProgressionEventService* service : Services)
        if (service) service->SendProgressionEvent(eventType, levelNumber);
    if (eventType == ProgressionTypes::COMPLETE || eventType == ProgressionTypes::FAIL) Flush();
}

void EventManager::OnApplicationPause(bool paused) {
    if (paused) Flush();
}

void EventManager::OnApplicationQuit() {
    Flush();
}

void EventManager::Flush() {
    if (GameAnalytics) GameAnalytics->Flush();
    if (ByteBrew) ByteBrew->Flush();
}
