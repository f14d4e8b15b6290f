/*
 * Passes the bound bool straight on to the owning object.
 */
#include "game/screens/ActiveSetter.h"

#include "engine/core/GameObject.h"

void ActiveSetter::SetActive(bool active) {
    gameObject().SetActive(active);
}
