#pragma once
// Option enumerations shared by tweens, sequences and the Transform helpers.

namespace dm {

// How a tween with several loops plays each further loop.
enum class LoopType {
  Restart,      // from the start again
  Yoyo,         // every second loop backwards
  Incremental,  // from where the last loop ended, adding the change once more
};

// How an Euler rotation tween reaches its end angles.
enum class RotateMode {
  Fast,           // the shortest way, per axis
  FastBeyond360,  // the full difference, so 720 spins twice
  WorldAxisAdd,   // turns by the angles about the parent's (or world) axes
  LocalAxisAdd,   // turns by the angles about the object's own axes
};

enum class PathType { Linear, CatmullRom };

// Orientation along a path (with SetLookAt): Full3D faces the way in 3D, TopDown2D only
// turns about y, Ignore leaves the rotation alone.
enum class PathMode { Ignore, Full3D, TopDown2D };

}  // namespace dm
