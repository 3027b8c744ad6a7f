// The game is added part by part.
