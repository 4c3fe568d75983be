// The materials window's list. Still to come with that window.
#include "model/clsMesh.h"

void clsMesh::getMaterials(QWidget* MaterialWindow) const {}
