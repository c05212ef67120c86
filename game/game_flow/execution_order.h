#pragma once

/// Execution orders the game flow relies on at start; the engine runs lower
/// orders first, in every step. The first state change (MAIN_MENU) is
/// requested in an at-start step, and state listeners subscribe in theirs, so
/// every component that requests the first state runs after the listeners.
/// Anything whose at-start step must come before the first MAIN_MENU (loading
/// the save, placing the level) uses an order below kFirstStateExecutionOrder.

/// State listeners (GameStateDependency and its subclasses) keep the default.
inline constexpr int kStateListenerExecutionOrder = 0;
/// GameStateManager and the debug GameLogic: their start enters MAIN_MENU.
inline constexpr int kFirstStateExecutionOrder = 1000;
