/*
 * Turns a model file into a tree of Object3D nodes: load has Assimp parse the file, then nodeOf
 * walks Assimp's nodes from the root and meshOf copies the meshes they refer to, so a mesh used by
 * two nodes is copied twice. Nothing in the result may point into the scene, because the importer
 * owns it and frees it when load returns.
 */
#include "platform/native/Loader3D.h"
#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <algorithm>

namespace platform::native {

namespace {

uint32_t colorOf(const aiMaterial* m) {
    aiColor4D c(0.8f, 0.8f, 0.8f, 1.f);
    if (m) aiGetMaterialColor(m, AI_MATKEY_COLOR_DIFFUSE, &c);
    // Clamping keeps a channel from spilling into its neighbour, and the added half rounds: the
    // default 0.8 gives 204.5, cut to 204, so a mesh without a diffuse colour becomes 0xCCCCCC.
    auto ch = [](float v) { return uint32_t(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    return (ch(c.r) << 16) | (ch(c.g) << 8) | ch(c.b);
}

Mesh3D meshOf(const aiMesh& in, const aiScene& scene) {
    Mesh3D m;
    m.positions.reserve(size_t(in.mNumVertices) * 3);
    for (unsigned i = 0; i < in.mNumVertices; ++i) {
        m.positions.insert(m.positions.end(), {in.mVertices[i].x, in.mVertices[i].y, in.mVertices[i].z});
        if (in.mNormals) m.normals.insert(m.normals.end(), {in.mNormals[i].x, in.mNormals[i].y, in.mNormals[i].z});
    }
    for (unsigned f = 0; f < in.mNumFaces; ++f) {
        const aiFace& face = in.mFaces[f];
        // Triangulating leaves these as they are. A mesh of nothing else ends up with positions
        // but no indices, and View3D::draw passes over it.
        if (face.mNumIndices != 3) continue; // points and lines
        for (unsigned k = 0; k < 3; ++k)
            if (face.mIndices[k] < in.mNumVertices) m.indices.push_back(face.mIndices[k]);
    }
    m.indices.resize(m.indices.size() / 3 * 3);
    m.color = colorOf(in.mMaterialIndex < scene.mNumMaterials ? scene.mMaterials[in.mMaterialIndex] : nullptr);
    return m;
}

Object3DPtr nodeOf(const aiNode& in, const aiScene& scene) {
    auto node = Object3D::create();
    node->name = in.mName.C_Str();
    aiVector3D scale, position;
    aiQuaternion rotation;
    in.mTransformation.Decompose(scale, rotation, position);
    node->x = position.x;
    node->y = position.y;
    node->z = position.z;
    node->scale = scale.x;
    for (unsigned i = 0; i < in.mNumMeshes; ++i)
        if (in.mMeshes[i] < scene.mNumMeshes) node->meshes.push_back(meshOf(*scene.mMeshes[in.mMeshes[i]], scene));
    for (unsigned i = 0; i < in.mNumChildren; ++i) node->addChild(nodeOf(*in.mChildren[i], scene));
    return node;
}

} // namespace

Object3DPtr Loader3D::load(const std::string& path) {
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile(path, aiProcess_Triangulate | aiProcess_GenSmoothNormals |
                                                       aiProcess_JoinIdenticalVertices | aiProcess_SortByPType);
    // Assimp can return a scene that it flags as incomplete; that counts as a failure too.
    if (!scene || !scene->mRootNode || (scene->mFlags & AI_SCENE_FLAGS_INCOMPLETE)) return nullptr;
    return nodeOf(*scene->mRootNode, *scene);
}

size_t Loader3D::parserCount() {
    Assimp::Importer importer;
    return importer.GetImporterCount();
}

bool Loader3D::canRead(const std::string& extension) {
    Assimp::Importer importer;
    // The lookup is given a leading dot: "obj" becomes ".obj", while ".gltf" and an empty string
    // stay as they are.
    std::string e = extension.empty() || extension[0] == '.' ? extension : "." + extension;
    return importer.IsExtensionSupported(e);
}

} // namespace platform::native
