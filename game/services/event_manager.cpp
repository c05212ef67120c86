#include "game/services/event_manager.h"

#include "game/services/progression_event_service.h"

void EventManager::OnCreate() {
    Instance = this;
}

void EventManager::SendProgressionEvent(ProgressionTypes eventType, int levelNumber) {
    for (ProgressionEventService* service : Services)
        if (service) service->SendProgressionEvent(eventType, levelNumber);
}
