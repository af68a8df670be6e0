#include "game/objects/enemy.h"

// One behaviour routine per type. Each family of routines adds its cases
// here as it is written; types 317-320 share Behaviour317 and 338/345 share
// Behaviour338. A type without a routine (6, 7, 113-118, 344, anything
// outside 0-352) runs nothing: it stays put, ages and is culled.
void CEnemy::RunBehaviour() {
  switch (type) {
    case 302:
      Behaviour302();
      break;
    case 304:
      Behaviour304();
      break;
    case 310:
      Behaviour310();
      break;
    case 311:
      Behaviour311();
      break;
    case 312:
      Behaviour312();
      break;
    case 351:
      Behaviour351();
      break;
    case 0:
      Behaviour000();
      break;
    case 1:
      Behaviour001();
      break;
    case 9:
      Behaviour009();
      break;
    case 20:
      Behaviour020();
      break;
    case 24:
    case 34:
    case 35:
    case 36:
    case 37:
    case 38:
      Behaviour024();
      break;
    case 33:
      Behaviour033();
      break;
    case 321:
      Behaviour321();
      break;
    case 2:
      Behaviour002();
      break;
    case 3:
      Behaviour003();
      break;
    case 4:
      Behaviour004();
      break;
    case 5:
      Behaviour005();
      break;
    case 18:
      Behaviour018();
      break;
    case 19:
      Behaviour019();
      break;
    case 21:
      Behaviour021();
      break;
    case 22:
      Behaviour022();
      break;
    case 39:
      Behaviour039();
      break;
    case 40:
      Behaviour040();
      break;
    case 41:
      Behaviour041();
      break;
    case 42:
      Behaviour042();
      break;
    case 46:
      Behaviour046();
      break;
    case 50:
      Behaviour050();
      break;
    case 52:
      Behaviour052();
      break;
    case 303:
      Behaviour303();
      break;
    default:
      break;
  }
}
