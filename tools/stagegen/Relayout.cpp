#include "Relayout.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/stage/GameController.h"

namespace dm::stagegen {

game::GSE_MainClass Relayout(const game::GSE_MainClass& map, std::string_view source) {
  // Inactive, so the harness does not take over the scene (clearing the UI, showing the
  // in-game view): only its record rules are wanted here.
  GameObject* root = GameObject::Create("GameRoot");
  root->SetActive(false);
  for (const game::StageList& list : game::kStageLists) {
    Transform* group = GameObject::Create(list.groupName, root->transform())->transform();
    const auto& entries = map.*(list.entries);
    for (std::size_t i = 0; i < entries.size(); ++i) {
      game::PlaceStageEntry(group, entries[i], game::StageEntryRef{source, list.listName, i});
    }
  }
  auto* controller = root->AddComponent<game::GameController>();
  controller->RefreshObject();
  game::GSE_MainClass record = game::RecordStage(*root->transform());
  DestroyImmediate(root);
  return record;
}

}  // namespace dm::stagegen
