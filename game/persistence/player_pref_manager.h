#pragma once
#include <string>

namespace Dovra::SaveLoadManager {

/// The framework's level counter in the platform preference store.
class IPlayerPrefManagerFacade {
  public:
    virtual ~IPlayerPrefManagerFacade() = default;

    virtual void SaveLevelProgress(int level) = 0;
    /// The stored level; a store without one gets 1, which is then stored.
    virtual int LoadLevelProgress() = 0;
};

/// Keeps the level counter under the key "CurrentLevel". Every call goes to
/// the store at once (the store writes through).
class PlayerPrefManager {
  public:
    void SaveLevelProgress(int level);
    int LoadLevelProgress();

  private:
    std::string _levelProgressionKey = "CurrentLevel";
};

class PlayerPrefManagerFacade : public IPlayerPrefManagerFacade {
  public:
    void SaveLevelProgress(int level) override;
    int LoadLevelProgress() override;

    Dovra::SaveLoadManager::PlayerPrefManager PlayerPrefManager;
};

}  // namespace Dovra::SaveLoadManager
