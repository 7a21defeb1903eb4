/*
 * Ties each of the seven morphology compares to its class id through a registration object built
 * during static initialization. The constants have internal linkage and no code here uses them, so
 * a linker taking this from a static library may drop them unless something pulls the object file
 * in.
 */
#include "datatypes/morph/morph_compares.h"

#include "core/com/class_registry.h"
#include "core/com/progids.h"

namespace DataTypeStockImpl {

// A further scheme needs its own constant like these, pairing the class with its id.
const ClassRegistration<CQelDataTypeAfMorphCompare> kRegisterAfMorphCompare(
    CLSID_DataTypeStockImpl_QelDataTypeAfMorphCompare);
const ClassRegistration<CQelDataTypeFrMorphCompare> kRegisterFrMorphCompare(
    CLSID_DataTypeStockImpl_QelDataTypeFrMorphCompare);
const ClassRegistration<CQelDataTypeJsMorphCompare> kRegisterJsMorphCompare(
    CLSID_DataTypeStockImpl_QelDataTypeJsMorphCompare);
const ClassRegistration<CQelDataTypeWyqMorphCompare> kRegisterWyqMorphCompare(
    CLSID_DataTypeStockImpl_QelDataTypeWyqMorphCompare);
const ClassRegistration<CQelDataTypeHvrMorphCompare> kRegisterHvrMorphCompare(
    CLSID_DataTypeStockImpl_QelDataTypeHvrMorphCompare);
const ClassRegistration<CQelDataTypeMrMorphCompare> kRegisterMrMorphCompare(
    CLSID_DataTypeStockImpl_QelDataTypeMrMorphCompare);
const ClassRegistration<CQelDataTypeSedraMorphCompare> kRegisterSedraMorphCompare(
    CLSID_DataTypeStockImpl_QelDataTypeSedraMorphCompare);

}  // namespace DataTypeStockImpl
