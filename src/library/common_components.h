// The engine's shared components: one of each per process, made on first use
// and kept until the process ends. Callers never delete them.
#pragma once

class IQelFileManager;

// The shared file manager: the catalogue of the data root, read when first
// asked for.
IQelFileManager* GetFileManager();
