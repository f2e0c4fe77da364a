/*
 * Gives the static members of MetaInfo that are not constexpr their storage and values. The debug
 * switches and the ghost index can change at run time; the tables are const. The bus tables run in
 * parallel, one index picking a bus's name, price, body corners and cameras, so a new bus needs a
 * row in each. Vectors are filled during static initialisation, so static initialisers in other
 * source files must not count on them.
 */
#include "game/stage/MetaInfo.h"

namespace dm::game {

bool MetaInfo::debugFrame = false;
bool MetaInfo::debugRecord = false;
bool MetaInfo::debugStageOpen = false;
bool MetaInfo::debugShowTimer = false;
// Starts at -1, which is no valid index into any list, so it must be checked before it is used as
// one.
int MetaInfo::multiGhostIndex = -1;

const std::vector<int> MetaInfo::ReviewStageList = {2, 9};
const std::vector<int> MetaInfo::StageRewardPointList = {8, 16, 24, 4};
const std::vector<glm::vec3> MetaInfo::ItemList = {{0, 1, 200}, {0, 4, 600}, {0, 9, 1200}};

const std::vector<std::string> MetaInfo::objCarList = {
    "Car_Compact1", "Car_Compact2", "Car_Compact3", "Car_Compact4", "Car_Compact5", "Car_Compact6",
    "Car_Hybrid1",  "Car_Hybrid2",  "Car_Pickup1",  "Car_Pickup2",  "Car_Pickup3",  "Car_Sedan1",
    "Car_Sedan2",   "Car_Sedan3",   "Car_Sedan4",   "Car_SUV1",     "Car_Taxi1",    "Car_Van1"};

const std::vector<std::string> MetaInfo::playerCarList = {
    "Bus_01", "Bus_02", "Bus_03", "Bus_04", "Bus_05", "Bus_06", "Bus_07", "Bus_08",
    "Bus_09", "Bus_10", "Bus_11", "Bus_12", "Bus_13", "Bus_14", "Bus_15", "Bus_16"};

// Sixteen prices to match the sixteen names of playerCarList: index 0, Bus_01, costs nothing and
// index 4, Bus_05, costs 1500.
const std::vector<int> MetaInfo::playerCarPriceList = {0,    1000, 1000, 1000, 1500, 1500, 1500, 1500,
                                                       2000, 2000, 2000, 2000, 2500, 2500, 3000, 3000};

namespace {
// Front left, front right, rear right, rear left corners of the body; the same for every bus.
constexpr std::array<glm::vec3, 4> kProbes = {
    glm::vec3(-1.2f, 0.7f, 4.9f), glm::vec3(1.2f, 0.7f, 4.9f), glm::vec3(1.1f, 0.7f, -4.9f),
    glm::vec3(-1.1f, 0.7f, -4.9f)};

// Left mirror, right mirror, back mirror and cockpit: position then Euler angles.
std::array<glm::vec3, 8> CameraRow(glm::vec3 left, glm::vec3 right, glm::vec3 back, float backPitch,
                                   glm::vec3 cockpit, float mirrorPitch = 10.0f) {
  // Each view takes two slots, so view v has its position at 2v and its angles at 2v + 1: the back
  // mirror is at 4 and 5. The yaws of 182 and 178 turn the side mirrors two degrees to either side
  // of straight back, while the cockpit looks forward.
  return {left, {mirrorPitch, 182, 0}, right, {mirrorPitch, 178, 0}, back, {backPitch, 180, 0}, cockpit, {15, 0, 0}};
}
}  // namespace

// All sixteen rows are copies of kProbes. The table still has a row for each bus, so one bus can
// get its own corners without changing how the table is indexed.
const std::array<std::array<glm::vec3, 4>, 16> MetaInfo::playerCarAreaList = [] {
  std::array<std::array<glm::vec3, 4>, 16> rows{};
  rows.fill(kProbes);
  return rows;
}();

// The size is fixed at 16 in the type: a seventeenth row does not compile, but a missing row would
// silently become all zeros. The last row alone passes a mirror pitch, 6 instead of the default
// 10.
const std::array<std::array<glm::vec3, 8>, 16> MetaInfo::playerCarCameraList = {
    CameraRow({-1.7f, 2.5f, 4.0f}, {1.7f, 2.5f, 4.0f}, {0, 3.5f, -6.5f}, 20, {0, 2.5f, 3.5f}),
    CameraRow({-1.7f, 2.5f, 4.0f}, {1.7f, 2.5f, 4.0f}, {0, 3.5f, -6.5f}, 20, {0, 2.5f, 3.5f}),
    CameraRow({-1.5f, 2.0f, 4.5f}, {1.5f, 2.0f, 4.5f}, {0, 3.0f, -6.3f}, 15, {0, 2.5f, 4.0f}),
    CameraRow({-1.5f, 2.0f, 4.5f}, {1.5f, 2.0f, 4.5f}, {0, 3.0f, -6.3f}, 15, {0, 2.5f, 4.0f}),
    CameraRow({-1.4f, 2.0f, 4.5f}, {1.4f, 2.0f, 4.5f}, {0, 3.2f, -6.5f}, 20, {0, 2.5f, 4.0f}),
    CameraRow({-1.5f, 2.0f, 4.5f}, {1.5f, 2.0f, 4.5f}, {0, 3.1f, -6.2f}, 20, {0, 2.5f, 4.0f}),
    CameraRow({-1.5f, 2.0f, 4.5f}, {1.5f, 2.0f, 4.5f}, {0, 3.3f, -6.5f}, 20, {0, 2.5f, 4.0f}),
    CameraRow({-1.4f, 2.0f, 4.5f}, {1.4f, 2.0f, 4.5f}, {0, 3.3f, -6.5f}, 20, {0, 2.5f, 4.0f}),
    CameraRow({-1.4f, 2.0f, 4.5f}, {1.4f, 2.0f, 4.5f}, {0, 3.3f, -6.5f}, 20, {0, 2.5f, 4.0f}),
    CameraRow({-1.3f, 2.0f, 4.5f}, {1.3f, 2.0f, 4.5f}, {0, 3.0f, -6.0f}, 20, {0, 2.5f, 4.0f}),
    CameraRow({-1.3f, 2.0f, 4.5f}, {1.3f, 2.0f, 4.5f}, {0, 3.0f, -6.0f}, 20, {0, 2.5f, 4.0f}),
    CameraRow({-1.3f, 2.0f, 2.9f}, {1.3f, 2.0f, 2.9f}, {0, 3.2f, -6.2f}, 20, {0, 2.5f, 2.3f}),
    CameraRow({-1.3f, 2.0f, 2.9f}, {1.3f, 2.0f, 2.9f}, {0, 3.2f, -6.2f}, 20, {0, 2.5f, 2.5f}),
    CameraRow({-1.5f, 2.0f, 4.5f}, {1.5f, 2.0f, 4.5f}, {0, 4.8f, -6.2f}, 20, {0, 2.5f, 4.0f}),
    CameraRow({-1.5f, 2.0f, 4.6f}, {1.5f, 2.0f, 4.6f}, {0, 4.0f, -6.25f}, 20, {0, 2.5f, 4.0f}),
    CameraRow({-1.5f, 2.5f, 4.0f}, {1.5f, 2.5f, 4.0f}, {0, 3.2f, -6.5f}, 20, {0, 2.5f, 3.7f}, 6.0f),
};

// Some names occur twice, so a name does not identify one index.
const std::vector<std::string> MetaInfo::multiFakeName = {
    "Sophia", "Aiden",  "Emma",   "Aiden",  "Olivia", "Liam",   "Ava",    "Lucas", "Mia",    "Noah",
    "Zoe",    "Mason",  "Lily",   "Ethan",  "Emily",  "Caden",  "Chloe",  "Caden", "Logan",  "Avery",
    "Jack",   "Layla",  "Luke",   "Harper", "James",  "Ella",   "Jayce",  "Amelia", "Caleb", "Riley",
    "Aria",   "Carter", "Hailey", "Ryan",   "Hannah", "Oliver", "Evelyn", "Daniel", "Adalyn", "Henry",
    "Ellie",  "Owen",   "Nora",   "Dylan",  "Grace",  "Isaac",  "Anna",   "Wyatt", "Sarah",  "Andrew",
    "Leah",   "Josha",  "Kylie",  "Eli",    "Mila",   "Claire", "David",  "Samuel", "Evan",  "Gavin"};

const std::vector<std::string> MetaInfo::multiFakeNation = {"us", "gb", "cc", "ca"};

// The first entry is half of adsFullShowPoint (360); the others equal it.
const std::vector<int> MetaInfo::adsFullAddPointList = {180, 360, 360, 360};
// Indices 0 to 4 are free, then the value is 100 * (index - 4): 100 at index 5 and 1100 at index
// 15, the last valid one.
const std::vector<int> MetaInfo::ContinueGoldList = {0,   0,   0,   0,   0,   100, 200, 300,
                                                     400, 500, 600, 700, 800, 900, 1000, 1100};
const std::vector<glm::vec2> MetaInfo::RewardItemList = {{10, 60}, {10, 60}, {15, 80}, {20, 100}, {1, 60},
                                                         {10, 60}, {15, 80}, {20, 100}, {1, 80}};

const std::vector<std::string> MetaInfo::languageStrList = {"ko", "en", "ja", "zh_hans", "zh_hant", "de",
                                                            "it", "es", "fr", "id",      "pt-br",   "vi",
                                                            "tr", "th", "ru", "hi"};

}  // namespace dm::game
