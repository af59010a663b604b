// Scene files: the scene graph, its node kinds and meshes as the engine's scene stream reads them.
#include <cstdint>
#include <string>

#include "engine/scene/q_scene_classes.h"
#include "engine/scene/q_scene_node.h"
#include "engine/scene/q_scene_stream.h"
#include "harness/fuzz_support.h"
#include "quarry/io/q_file_io_stream.h"

namespace fuzz
{

void FeedScene(const uint8_t* data, size_t size)
{
    using namespace Quarry_lib;
    UseFileSystemRoot();
    qScene_RegisterClasses();
    const std::string path = WriteScratchFile("SCENES/FUZZ.QSC", data, size);
    qFileIOStream file;
    if (!file.Open(GamePath(path).c_str(), 1, 0)) return;
    qSceneArray<qObject*, kqSceneAllocTag> roots;
    const bool read = qSceneSerialStream::Read(file, roots);
    file.Close();
    if (!read) return;
    // Every node of what was read can be walked, bounded, picked and written again.
    for (qObject* root : roots)
    {
        if (root->IsKindOf(qSceneNode::ClassRecord()))
            for (qSceneNode::Iterator it(static_cast<qSceneNode*>(root)); it.Current() != nullptr; it.Next())
            {
                qmAABox box;
                it.Current()->GetBounds(box);
                qScenePickHit hit;
                it.Current()->Pick({0.1f, 0.2f, -10.0f}, {0.0f, 0.0f, 20.0f}, hit);
            }
    }
    qSceneMemoryStream again;
    qSceneSerialStream::Write(again, roots.Data(), roots.Count());
    for (qObject* root : roots)
        qSceneSerialStream::DeleteObject(root);
}

} // namespace fuzz
