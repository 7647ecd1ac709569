/*
 * Turns the JSON text of an animation export file into ArmatureData objects, checking as it goes
 * and giving up on the whole file when a part does not fit. Control runs from readFile through
 * parse to a Reader, which descends from the file to its armatures, and in each to the bones with
 * their displays, then the movements with their keyframes and events. Names of bones become
 * indices into the bone list on the way. One error string is shared by the whole descent. On
 * failure the output may hold part of the file, so it is usable only after a true result.
 */
#include "engine/armature/ArmatureFileReader.h"

#include <cmath>
#include <map>

#include "engine/math/TweenFunction.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/files/JsonFields.h"

namespace ze {


namespace {

// Returns 0 at any progress, so a blend weighted by it stays on the earlier key until the next one
// is reached. The tween name "none" selects it.
float easeHold(float)
{
    return 0;
}

// A missing list counts as success as long as f has no failure. Strings read before a bad item
// stay in out.
bool readStrings(const JsonFields& f, const char* name, std::vector<std::string>& out)
{
    const rapidjson::Value* list = f.array(name);
    if (!list)
        return !f.failed();
    for (const auto& item : list->GetArray()) {
        if (!item.IsString()) {
            f.fail(std::string("member '") + name + "' should hold strings");
            return false;
        }
        out.emplace_back(item.GetString(), item.GetStringLength());
    }
    return true;
}

// Fills pose member by member, taking from base whatever the JSON leaves out: a default BonePose
// for bones, the bone's rest pose for keyframes. Failures are only recorded in f, so callers test
// f.failed() afterwards.
void readPose(const JsonFields& f, const BonePose& base, BonePose& pose)
{
    pose.position = f.vec2("position", base.position);
    pose.scale = f.scale("scale", base.scale);
    pose.rotation = float(f.number("rotation", base.rotation));
    pose.opacity = float(f.number("opacity", base.opacity));
    if (pose.opacity < 0 || pose.opacity > 255)
        f.fail("member 'opacity' should be from 0 to 255");
    pose.color = f.color3("color", base.color);
    pose.display = f.integer("display", base.display);
    pose.z = f.integer("z", base.z);
}

// Walks the parsed document and builds the data. Its parse methods return false once something has
// failed, and their callers pass that up without reading the next item.
class Reader {
public:
    Reader(const std::string& fileName, std::string& error) : m_fileName(fileName), m_error(error) {}

    bool parseFile(const rapidjson::Value& doc, ArmatureFileData& out)
    {
        JsonFields top(doc, "the file's top level", m_error);
        float frameRate = float(top.number("frameRate", 60));
        // A rate beyond the float range would be infinite and make every frame of a movement NaN.
        if (!top.failed() && !(frameRate > 0 && std::isfinite(frameRate)))
            top.fail("member 'frameRate' should be above 0 and within a float's range");
        readStrings(top, "sheets", out.sheets);
        readStrings(top, "images", out.images);
        const rapidjson::Value* armatures = top.array("armatures");
        if (top.failed())
            return false;
        if (!armatures || armatures->Empty()) {
            top.fail("no armatures");
            return false;
        }
        for (const auto& item : armatures->GetArray()) {
            auto data = std::make_shared<ArmatureData>();
            // Kept exactly as the caller gave it, since
            // ArmatureDataManager::removeArmatureFileInfo compares it with the name it is asked to
            // remove.
            data->fileName = m_fileName;
            data->frameRate = frameRate;
            if (!parseArmature(item, *data))
                return false;
            out.armatures.push_back(std::move(data));
        }
        return true;
    }

private:
    // Checks that value is an object with a name; where then ends with the thing and its name.
    bool named(const rapidjson::Value& value, std::string& where, const char* kind, std::string& name)
    {
        JsonFields probe(value, where.empty() ? "the file" : where, m_error);
        if (!value.IsObject()) {
            probe.fail(std::string("a ") + kind + " should be an object");
            return false;
        }
        // The name also extends where for later messages: "armature 'hero'" and a bone named arm
        // give "armature 'hero' bone 'arm'". An empty where gets no leading space.
        name = probe.string("name");
        where += (where.empty() ? "" : " ") + std::string(kind) + " '" + name + "'";
        if (name.empty() && m_error.empty())
            JsonFields(value, where, m_error).fail(std::string("a ") + kind + " has no name");
        // Judged by the shared error string, which therefore has to be empty when parse is called;
        // readFile passes a fresh one.
        return m_error.empty();
    }

    bool parseArmature(const rapidjson::Value& value, ArmatureData& data)
    {
        std::string where;
        if (!named(value, where, "armature", data.name))
            return false;
        JsonFields f(value, where, m_error);
        const rapidjson::Value* bones = f.array("bones");
        const rapidjson::Value* movements = f.array("movements");
        if (f.failed())
            return false;
        // Bones come first: movements look up their bones by name in data.bones and take missing
        // pose members from the rest pose. Either list may be absent.
        if (bones)
            for (const auto& item : bones->GetArray())
                if (!parseBone(item, data))
                    return false;
        if (movements)
            for (const auto& item : movements->GetArray())
                if (!parseMovement(item, data))
                    return false;
        return true;
    }

    bool parseDisplay(const rapidjson::Value& value, const std::string& where, DisplayData& display)
    {
        JsonFields f(value, where, m_error);
        if (!value.IsObject()) {
            f.fail("a display should be an object");
            return false;
        }
        // The first of 'frame', 'image' and 'armature' that is present wins and the others are
        // ignored. An object with none of them has to set 'empty' to true, which leaves the kind
        // at Empty.
        if (f.has("frame")) {
            display.kind = DisplayData::Kind::Frame;
            display.name = f.string("frame");
        } else if (f.has("image")) {
            display.kind = DisplayData::Kind::Image;
            display.name = f.string("image");
        } else if (f.has("armature")) {
            display.kind = DisplayData::Kind::Armature;
            display.name = f.string("armature");
        } else if (!f.boolean("empty", false) && !f.failed()) {
            f.fail("a display needs 'frame', 'image', 'armature' or 'empty'");
        }
        display.position = f.vec2("position", display.position);
        display.anchor = f.vec2("anchor", display.anchor);
        display.scale = f.scale("scale", display.scale);
        display.rotation = float(f.number("rotation", 0));
        return !f.failed();
    }

    bool parseBone(const rapidjson::Value& value, ArmatureData& data)
    {
        std::string where = "armature '" + data.name + "'";
        BoneData bone;
        if (!named(value, where, "bone", bone.name))
            return false;
        JsonFields f(value, where, m_error);
        if (data.boneIndex(bone.name) >= 0)
            f.fail("two bones share the name");
        std::string parent = f.string("parent");
        if (!parent.empty()) {
            // Only bones already in the list can be found, so a parent's index is below its
            // child's: a bone cannot name itself, cycles are impossible, and walking the list in
            // order meets parents first.
            bone.parent = data.boneIndex(parent);
            if (bone.parent < 0 && !f.failed())
                f.fail("parent '" + parent + "' is not a bone listed before it");
        }
        readPose(f, BonePose(), bone.rest);
        const rapidjson::Value* displays = f.array("displays");
        if (displays) {
            for (const auto& item : displays->GetArray()) {
                DisplayData display;
                if (!parseDisplay(item, where + " display " + std::to_string(bone.displays.size()), display))
                    return false;
                bone.displays.push_back(std::move(display));
            }
        }
        if (f.failed())
            return false;
        data.bones.push_back(std::move(bone));
        return true;
    }

    // Reads one bone's track for one movement, with ease as the default for keys that name no
    // tween. On success out.frames is non-empty and strictly rising, so parseMovement can take
    // back() as the track's last frame.
    bool parseKeyFrames(const rapidjson::Value& list, const std::string& where, const BoneData& bone, EaseFunction ease,
                        MovementBoneData& out)
    {
        JsonFields f(list, where, m_error);
        if (!list.IsArray() || list.Empty()) {
            f.fail("keyframes should be a non-empty array");
            return false;
        }
        for (const auto& item : list.GetArray()) {
            JsonFields k(item, where + " keyframe " + std::to_string(out.frames.size()), m_error);
            if (!item.IsObject()) {
                k.fail("a keyframe should be an object");
                return false;
            }
            KeyFrame key;
            // A missing frame reads as -1 and is refused by the next check. Equal frames are
            // refused too: after 0 and 5, another 5 fails because 5 <= 5.
            key.frame = k.integer("frame", -1);
            if (!k.failed() && (key.frame < 0 || (!out.frames.empty() && key.frame <= out.frames.back().frame)))
                k.fail("frames should start at 0 or later and rise");
            // Missing members come from the rest pose, not from the previous key. With a rest
            // opacity of 255, a key at 100 followed by one that gives only a rotation goes back to
            // 255.
            readPose(k, bone.rest, key.pose);
            key.ease = ease;
            if (k.has("tween") && !ArmatureFileReader::easeByName(k.string("tween"), key.ease) && !k.failed())
                k.fail("unknown tween '" + k.string("tween") + "'");
            if (k.failed())
                return false;
            out.frames.push_back(key);
        }
        return true;
    }

    bool parseMovement(const rapidjson::Value& value, ArmatureData& data)
    {
        std::string where = "armature '" + data.name + "'";
        MovementData movement;
        if (!named(value, where, "movement", movement.name))
            return false;
        JsonFields f(value, where, m_error);
        movement.loop = f.boolean("loop", false);
        // Starts as linear, may be replaced for the whole movement by its own 'tween', and again
        // for a single key by that key's.
        EaseFunction ease = tweenfunc::linear;
        if (f.has("tween") && !ArmatureFileReader::easeByName(f.string("tween"), ease) && !f.failed())
            f.fail("unknown tween '" + f.string("tween") + "'");
        const rapidjson::Value* bones = f.object("bones");
        const rapidjson::Value* events = f.array("events");
        if (f.failed())
            return false;
        // The highest frame of any track, used as the default duration: tracks ending at 20 and 35
        // give 35, and a movement without tracks gives 0.
        int lastFrame = 0;
        if (bones) {
            for (auto it = bones->MemberBegin(); it != bones->MemberEnd(); ++it) {
                std::string boneName(it->name.GetString(), it->name.GetStringLength());
                MovementBoneData track;
                // The track keeps an index into data.bones, so that list must keep its order once
                // movements are read.
                track.bone = data.boneIndex(boneName);
                if (track.bone < 0) {
                    f.fail("keyframes for unknown bone '" + boneName + "'");
                    return false;
                }
                if (!parseKeyFrames(it->value, where + " bone '" + boneName + "'", data.bones[track.bone], ease, track))
                    return false;
                lastFrame = std::max(lastFrame, track.frames.back().frame);
                movement.bones.push_back(std::move(track));
            }
        }
        movement.duration = f.integer("duration", lastFrame);
        if (!f.failed() && movement.duration < 0)
            f.fail("member 'duration' should not be negative");
        if (events) {
            for (const auto& item : events->GetArray()) {
                JsonFields e(item, where + " event", m_error);
                FrameEventData event;
                event.frame = e.integer("frame", 0);
                event.name = e.string("name");
                std::string boneName = e.string("bone");
                if (!boneName.empty()) {
                    event.bone = data.boneIndex(boneName);
                    if (event.bone < 0 && !e.failed())
                        e.fail("event on unknown bone '" + boneName + "'");
                }
                if (!item.IsObject() && !e.failed())
                    e.fail("an event should be an object");
                if (e.failed())
                    return false;
                movement.events.push_back(std::move(event));
            }
            // The file may list events in any order, while MovementData promises frame order. The
            // sort is stable, so events on the same frame stay in the order the file gives them.
            std::stable_sort(movement.events.begin(), movement.events.end(),
                             [](const FrameEventData& a, const FrameEventData& b) { return a.frame < b.frame; });
        }
        if (f.failed())
            return false;
        data.movements.push_back(std::move(movement));
        return true;
    }

    // References to the arguments of parse, so a Reader must not outlive that call; parse uses a
    // temporary.
    const std::string& m_fileName;
    std::string& m_error;
};

}  // namespace

// Looks the name up in a table built on the first call. Each entry is a real function, so a null
// ease never comes from a file, and out is left alone when the name is unknown. The elastic curves
// take a second argument and are wrapped in lambdas, which must capture nothing to convert to
// EaseFunction.
bool ArmatureFileReader::easeByName(const std::string& name, EaseFunction& out)
{
    static const std::map<std::string, EaseFunction> eases = {
        {"linear", tweenfunc::linear},
        {"none", easeHold},
        {"sineEaseIn", tweenfunc::sineEaseIn},
        {"sineEaseOut", tweenfunc::sineEaseOut},
        {"sineEaseInOut", tweenfunc::sineEaseInOut},
        {"quadEaseIn", tweenfunc::quadEaseIn},
        {"quadEaseOut", tweenfunc::quadEaseOut},
        {"quadEaseInOut", tweenfunc::quadEaseInOut},
        {"cubicEaseIn", tweenfunc::cubicEaseIn},
        {"cubicEaseOut", tweenfunc::cubicEaseOut},
        {"cubicEaseInOut", tweenfunc::cubicEaseInOut},
        {"quartEaseIn", tweenfunc::quartEaseIn},
        {"quartEaseOut", tweenfunc::quartEaseOut},
        {"quartEaseInOut", tweenfunc::quartEaseInOut},
        {"expoEaseIn", tweenfunc::expoEaseIn},
        {"expoEaseOut", tweenfunc::expoEaseOut},
        {"expoEaseInOut", tweenfunc::expoEaseInOut},
        {"circEaseIn", tweenfunc::circEaseIn},
        {"circEaseOut", tweenfunc::circEaseOut},
        {"circEaseInOut", tweenfunc::circEaseInOut},
        {"backEaseIn", tweenfunc::backEaseIn},
        {"backEaseOut", tweenfunc::backEaseOut},
        {"backEaseInOut", tweenfunc::backEaseInOut},
        {"bounceEaseIn", tweenfunc::bounceEaseIn},
        {"bounceEaseOut", tweenfunc::bounceEaseOut},
        {"bounceEaseInOut", tweenfunc::bounceEaseInOut},
        {"elasticEaseIn", [](float t) { return tweenfunc::elasticEaseIn(t, 0.3f); }},
        {"elasticEaseOut", [](float t) { return tweenfunc::elasticEaseOut(t, 0.3f); }},
        {"elasticEaseInOut", [](float t) { return tweenfunc::elasticEaseInOut(t, 0.3f); }},
    };
    auto it = eases.find(name);
    if (it == eases.end())
        return false;
    out = it->second;
    return true;
}

bool ArmatureFileReader::parse(const std::string& text, const std::string& fileName, ArmatureFileData& out,
                               std::string& error)
{
    rapidjson::Document document;
    if (!parseJsonText(text, document, error))
        return false;
    return Reader(fileName, error).parseFile(document, out);
}

bool ArmatureFileReader::readFile(const std::string& fileName, ArmatureFileData& out)
{
    std::string path = FileUtils::getInstance()->fullPathForFilename(fileName);
    std::vector<uint8_t> bytes;
    if (path.empty() || !FileUtils::readFile(path, bytes)) {
        log("animation \"%s\": file not found", fileName.c_str());
        return false;
    }
    std::string error;
    if (!parse(std::string(bytes.begin(), bytes.end()), fileName, out, error)) {
        log("animation \"%s\": %s", fileName.c_str(), error.c_str());
        return false;
    }
    return true;
}

}  // namespace ze
