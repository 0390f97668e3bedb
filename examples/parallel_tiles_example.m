function varargout = parallel_tiles_example(n, engine, tile_rows)
%PARALLEL_TILES_EXAMPLE  One large cellular field, computed in tiles by several processes.
%   F = PARALLEL_TILES_EXAMPLE(N) computes F1 of CELLNOISE (the distance to
%   the nearest feature point) on an N x N grid, 64 samples per input unit
%   (N defaults to 4096), in tiles of rows on 4 local Octave processes with
%   PARCELLFUN of Octave's 'parallel' package (Debian package
%   octave-parallel), puts the tiles back together, and checks that F equals
%   one call over the whole grid bit for bit. The noise functions are pure
%   functions of the coordinates, so a tile computed anywhere gives the same
%   bits as the same samples of one large call.
%
%   [F, SECONDS] = PARALLEL_TILES_EXAMPLE(...) also returns the seconds of
%   the one call and of the tiled run. It prints both and their ratio, and
%   returns nothing when no output is asked for, so that a call without a
%   semicolon does not print the whole field.
%
%   F = PARALLEL_TILES_EXAMPLE(N, ENGINE, TILE_ROWS) runs the tiles with
%   ENGINE, a function handle that takes the tile function and a cell array
%   of tiles and returns a cell array of results, in tiles of TILE_ROWS rows
%   (default 512). The default engine in Octave is
%     @(fun, tiles) parcellfun(4, fun, tiles, 'UniformOutput', false)
%
%   The same code on real machines: start a server on each machine with
%   pserver (see help pserver; the modules must be on its path there),
%   connect with connections = pconnect({'host1', 'host2'}), and pass
%     @(fun, tiles) netcellfun(connections, fun, tiles, 'UniformOutput', false)
%   as ENGINE. The project's tiles test does exactly this with a server on
%   this machine, reached over the loopback address.
%
%   In MATLAB the default engine is a parfor over the tiles, which runs
%   them on the workers of the parallel pool with the Parallel Computing
%   Toolbox (a plain loop without it; not tested in MATLAB here, since this
%   project tests in Octave):
%     parfor t = 1:numel(tiles)
%       parts{t} = tile_of(tiles{t});
%     end
%
%   See also CELLNOISE, PARCELLFUN, NETCELLFUN.

if nargin < 1
  n = 4096;
end
if nargin < 2
  if exist('OCTAVE_VERSION', 'builtin')
    if ~exist('parcellfun')
      pkg load parallel
    end
    engine = @(fun, tiles) parcellfun(4, fun, tiles, 'UniformOutput', false);
  else
    engine = @parfor_engine;              % MATLAB: the pool of parfor
  end
end
if nargin < 3
  tile_rows = 512;
end

% The samples of rows R (0-based) of the grid. Only the row numbers travel
% to a worker; it makes its own coordinates.
step = 1 / 64;
tile_of = @(r) cellnoise(1, repmat((0:n - 1) * step, numel(r), 1), ...
                            repmat(r(:) * step, 1, n));

tic;
whole = tile_of(0:n - 1);
seconds(1) = toc;

tiles = arrayfun(@(first) first:min(first + tile_rows, n) - 1, 0:tile_rows:n - 1, ...
                 'UniformOutput', false);
tic;
parts = engine(tile_of, tiles);
F = vertcat(parts{:});
seconds(2) = toc;

if ~isequal(typecast(F(:), 'uint64'), typecast(whole(:), 'uint64'))
  error('parallel_tiles_example: the tiles differ from one call over the grid');
end
fprintf('%d x %d in %d tiles: one call %.2f s, tiles %.2f s, ratio %.2f; same bits\n', ...
       n, n, numel(tiles), seconds(1), seconds(2), seconds(1) / seconds(2));
if nargout > 0
  varargout = {F, seconds};
end
end

% MATLAB's engine: a parfor over the tiles, on the workers of the current
% parallel pool (the Parallel Computing Toolbox; without it a plain loop).
function parts = parfor_engine(fun, tiles)
parts = cell(size(tiles));
parfor t = 1:numel(tiles)
  parts{t} = fun(tiles{t});
end
end
