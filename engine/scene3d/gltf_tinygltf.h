// tinygltf as the engine uses it (internal to the glTF import): no file system at all, no image
// codecs of its own (images go through engine/io/image.h), no external images. Our JSON library
// comes first so tinygltf does not include it with hidden visibility.
#pragma once

#include <fstream>

#include <nlohmann/json.hpp>

#define TINYGLTF_NO_FS
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#define TINYGLTF_NO_INCLUDE_JSON
#include <tiny_gltf.h>
