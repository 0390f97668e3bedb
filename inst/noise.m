%NOISE  Procedural noise, exact to the bit: the functions, and common questions.
%   The functions of the noise package:
%     CELLNOISE(LEVELS, X, Y, Z)  cellular noise: distances, ids and offset
%                                 vectors of the 1 to 5 nearest feature points
%     SIMPLEX(X, Y, Z)            simplex noise, computed in single precision
%     GRADNOISE(X, Y, Z)          improved gradient noise, in double precision
%     NOISE_FRACTAL_SUM(...)      a fractal sum of any of them over octaves
%     NOISE_TILE(...)             a picture of any of them that tiles
%   "help cellnoise" and so on describe each in full. This page is help
%   only: it computes nothing.
%
%   Coordinates. Y and Z may be left out: a missing coordinate is 0 at
%   every sample, so each function also gives 1-D and 2-D noise. X, Y and Z
%   are real, full arrays of class double, and Y and Z have the rows and
%   columns of X. Two things surprise:
%     - single, integer and logical arrays are refused with "Input 1 must be
%       a noncomplex double array." (for CELLNOISE "Input 2 ..."): the word
%       that matters is "double". Convert with double(X).
%     - a scalar is not expanded: GRADNOISE(X, Y, 0.5) is refused with
%       "Input 3 must be the same size as input 1.". Write 0.5 + 0 * X, or
%       repmat(0.5, size(X)).
%   The result has the rows of X and its other dimensions folded into the
%   columns; reshape(V, size(X)) restores an N-D shape.
%
%   Another pattern. There is no seed: the functions are pure functions of
%   the coordinates, the same on every call, run and machine. For another
%   pattern of the same noise, shift the coordinates, by a different amount
%   per pattern; windows that do not overlap look unrelated. GRADNOISE
%   repeats every 256 units, so its shifts count modulo 256. The help of
%   each function says where a shift keeps every bit.
%
%   Pictures with contrast. Most values lie well inside a noise's bound, so
%   dividing by the bound wastes the grey scale: (V / 1.0364 + 1) / 2 of a
%   6-octave sum of GRADNOISE spans grey levels 0.32 to 0.67 only. Scale
%   by the picture's own range instead:
%     G = (V - min(V(:))) / (max(V(:)) - min(V(:)));
%   or, for a series of pictures that must match, by fixed quantiles of
%   the noise, which each function's help lists.
%
%   Slices and animations. A 2-D slice of GRADNOISE at a whole-number z
%   has less contrast than one between: over 512 x 512 samples 1/16 unit
%   apart the standard deviation was 0.251 at z = 0, 0.278 at z = 0.5 and
%   0.254 at z = 1, so an animation with time as z seems to breathe. A
%   slice on a tilted plane crosses every z: with Z = t + 0.31 * X + 0.17 * Y
%   it stayed from 0.268 to 0.273 at every t tried. SIMPLEX keeps its
%   contrast (0.387 to 0.389).
%
%   Tiles and loops. NOISE_TILE makes a picture of any of the noises that
%   tiles seamlessly, with the contrast of its edges in its middle. Only
%   GRADNOISE repeats by itself: samples covering exactly 256 units, such
%   as X = (0:N-1) * 256 / N, tile. A loop, for any noise, samples a
%   circle, which closes on itself.
%
%   Example: a loop of 512 samples, 16 units around
%     t = (0:511)' * (2 * pi / 512);
%     r = 16 / (2 * pi);
%     loop = cellnoise(1, r * cos(t), r * sin(t), 0.5 + 0 * t);
%
%   Large fields. Each output holds numel(X) doubles (CELLNOISE:
%   numel(X) * LEVELS). A call cannot be interrupted with Ctrl-C until it
%   returns. One call takes at most 2147483647 samples (CELLNOISE: samples
%   times LEVELS), else "Input 1 has too many elements." (CELLNOISE:
%   "Input 2 ..."). Every function is a pure function of the coordinates,
%   so a field cut into tiles of rows, computed call by call and put back
%   together, is bit for bit the field of one call; each call stays short
%   and small, and Ctrl-C works between calls. Make the coordinates tile by
%   tile too.
%
%   In Octave, the package's modules (oct-files) hold little more than
%   their outputs at the peak of a call: plan 8 bytes per sample beyond the
%   inputs for GRADNOISE and SIMPLEX, 8 * LEVELS per output asked for of
%   CELLNOISE. A MEX build holds each output about twice, as Octave's MEX
%   interface copies it: 16 and 16 * LEVELS.
%
%   Example: a 2048 x 2048 field of F1 in 8 calls, the same as one call
%     n = 2048;  rows_per_tile = 256;  step = 1 / 64;
%     F1 = zeros(n);
%     for first = 1:rows_per_tile:n
%       r = first:first + rows_per_tile - 1;
%       [X, Y] = meshgrid((0:n - 1) * step, (r - 1) * step);
%       F1(r, :) = cellnoise(1, X, Y);
%     end
%     [X, Y] = meshgrid((0:n - 1) * step);
%     assert(isequal(F1, cellnoise(1, X, Y)))
%
%   Parallel use. The same tiles can go to other processes with the
%   engines Octave and MATLAB already have; only the row numbers need to
%   travel, each worker makes its own coordinates:
%     tile_of = @(r) cellnoise(1, repmat((0:n - 1) * step, numel(r), 1), ...
%                                 repmat(r(:) * step, 1, n));
%     tiles = arrayfun(@(f) f:min(f + 512, n) - 1, 0:512:n - 1, ...
%                      'UniformOutput', false);
%   The gain is bounded by sending each tile's result back: the heavier
%   the work per sample (more levels, fractal sums), the more processes
%   gain. PARALLEL_TILES_EXAMPLE runs such a field and checks its bits.
%
%   In Octave, PARCELLFUN of Octave's "parallel" package (pkg load
%   parallel) runs the tiles on local processes, and its NETCELLFUN hands
%   them to other machines in the same way, with the modules on each
%   machine's path:
%     parts = parcellfun(4, tile_of, tiles, 'UniformOutput', false);
%     F1 = vertcat(parts{:});
%
%   In MATLAB, a parfor over the tiles runs them on the workers of the
%   parallel pool with the Parallel Computing Toolbox (without it, as a
%   plain loop; untested here, where there is no MATLAB):
%     parts = cell(size(tiles));
%     parfor t = 1:numel(tiles)
%       parts{t} = tile_of(tiles{t});
%     end
%     F1 = vertcat(parts{:});
%
%   In Octave 7, "error: ignoring const execution_exception& while
%   preparing to exit". Octave 7.3 prints this on leaving when it cannot
%   save its command history, here because the folder of its history file
%   (~/.local/share/octave) did not exist; the line is Octave's own and
%   harmless, whatever ran before, noise or not. Start Octave with
%   --no-history, or make the folder once, and it is gone.
%
%   Examples that write pictures: VORONOI_EXAMPLE, FRACTAL_EXAMPLE and
%   DIMENSIONS_EXAMPLE; PARALLEL_TILES_EXAMPLE computes a field in tiles.
%
%   In Octave, "demo cellnoise" (and so on) draws pictures of each function.
%
%   See also CELLNOISE, SIMPLEX, GRADNOISE, NOISE_FRACTAL_SUM, NOISE_TILE,
%   VORONOI_EXAMPLE.
