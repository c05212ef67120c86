//# allFunctionsCalledOnLoad
// (Written above the program's script by the build.) The comment above asks
// the browser to compile every function of this script while it downloads,
// on another thread: nearly all of them run at the start, and compiled one
// by one on their first call they would hold up the first frame.
