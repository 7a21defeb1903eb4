// Intentionally empty: lets an area with headers only form a library.
