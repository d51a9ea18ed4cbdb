#pragma once
#include "platform/native/Object3D.h"
#include <string>

namespace platform::native {

// Reads 3D model files with every file parser of the 3D import library (Wavefront OBJ, glTF,
// Collada, 3DS, FBX, STL, PLY and the rest), into a tree of nodes with their meshes and
// colours. Faces are made triangles and given normals where the file has none.
class Loader3D {
public:
    // The tree of the file, or null when it cannot be read.
    static Object3DPtr load(const std::string& path);
    // The number of file parsers offered (all of them are enabled).
    static size_t parserCount();
    // Whether a file extension ("obj", ".gltf") has a parser.
    static bool canRead(const std::string& extension);
};

} // namespace platform::native
