/*
 * Copies the score manager's current result wording into a label, if both exist.
 */
#include "game/duel/level_end_text_handler.h"

#include "game/duel/score_manager.h"

void LevelEndTextHandler::SetLevelEndText() {
    ScoreManager* score = ScoreManager::GetInstance();
    if (_levelEndText && score) _levelEndText->text = score->GetLevelResultInText();
}
