#pragma once
#include <string>

#include "engine/loop/world.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/object.h"

/// Single-instance component base for scene-wide managers. `T` is the
/// concrete class, which names itself for the object GetInstance() may have to
/// create:
///
///   class ScoreManager : public Singleton<ScoreManager> {
///     public:
///       static constexpr const char* kName = "ScoreManager";
///   };
///
/// The first T created (or found by the first GetInstance()) is the instance;
/// a later T destroys its whole object when it is created. A subclass that
/// overrides OnCreate without calling this one's skips that duplicate check.
/// Static state lives once per T and across scene loads; a destroyed
/// instance reads as none and is replaced on the next GetInstance().
template <class T>
class Singleton : public engine::Component {
  public:
    /// The one live instance, or none.
    static inline engine::Ref<T> instance;

    /// The instance: the stored one, else the first T on an active object of
    /// the current world, else a new T on a new object named T::kName. None
    /// once the application has begun to quit, or when there is no world.
    static T* GetInstance() {
        static_assert(
            requires { T::kName; }, "Singleton<T> needs a static T::kName");
        if (_applicationIsQuitting) return nullptr;
        engine::World* world = engine::World::Current();
        if (!instance && world) instance = world->FindComponent<T>();
        if (!instance && world) {
            engine::Object& holder = world->CreateObject(std::string(T::kName));
            instance = holder.AddComponent<T>();
        }
        return instance.Get();
    }

    /// Test aid only: forgets the instance and the quitting flag, which would
    /// otherwise carry over from one test to the next in the same program.
    static void ResetForTests() {
        instance = nullptr;
        _applicationIsQuitting = false;
    }

  protected:
    Singleton() = default;

    void OnCreate() override {
        T* self = static_cast<T*>(this);
        if (!instance)
            instance = self;
        else if (instance.Get() != self)
            world().Destroy(object());
    }

    void OnApplicationQuit() override { _applicationIsQuitting = true; }

  private:
    static inline bool _applicationIsQuitting = false;
};
