#pragma once
// The consent scene ("TorvaneUtil/GdprManager/GdprScene"), shown at start-up to players in
// the European economic area until they agree. Agreeing starts the ads and goes on to the
// lobby; disagreeing, or the back key, quits the game. While an IP check decides whether a
// device without a country is in the area, a loading panel waits for its answer.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"

namespace dm {
class Button;
}

namespace dm::game {

class GdprScene : public Component {
  DM_COMPONENT(GdprScene)

 public:
  static const char* GetScenePath() { return "TorvaneUtil/GdprManager/GdprScene"; }
  // The page the scene shows, instantiated under the scene's UI root.
  static constexpr const char* kViewTemplate = "TorvaneUtil/GdprManager/GdprSceneView";
  // Turn of the loading indicator, degrees per second of game time.
  static constexpr float kIndicatorDegreesPerSecond = -180.0f;

  void Awake() override;
  void OnEnable() override;
  void Update() override;

  // Bound to the page's buttons.
  void setAgree();
  void setDisagree();
  void viewDetail();

  bool waiting() const { return _waiting; }
  bool loadingShown() const;
  bool continued() const { return _continued; }

 private:
  void BindButton(const char* name, void (GdprScene::*handler)(), const char* logLine, Ref<Button>* slot = nullptr);
  // Ads and the lobby, through the maker's more-games page on a later run when it has one.
  void Continue();

  Ref<Button> _closeBtn;
  Ref<GameObject> _loadingPanel;
  Ref<GameObject> _loadingIndicator;
  Ref<GameObject> _page;
  bool _waiting = false;
  bool _continued = false;
};

}  // namespace dm::game
