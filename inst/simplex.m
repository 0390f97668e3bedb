%SIMPLEX  Simplex noise in 3-D, in single precision, at every element.
%   V = SIMPLEX(X)
%   V = SIMPLEX(X, Y)
%   V = SIMPLEX(X, Y, Z)
%
%   Evaluates three-dimensional simplex noise at every sample
%   (X(i), Y(i), Z(i)): the point is skewed into a cubic lattice, the cube
%   is split into six tetrahedra, and each corner of the tetrahedron that
%   holds the point adds a radially decaying kernel times the dot product
%   of the corner's gradient with the offset from it. Each coordinate is
%   rounded to single precision first and the noise is computed in single
%   precision.
%
%   Example: a 256 x 256 picture of the plane z = 0.5, 8 units across
%     [X, Y] = meshgrid(linspace(0, 8, 256));
%     V = simplex(X, Y, 0.5 + 0 * X);
%     imwrite((V - min(V(:))) / (max(V(:)) - min(V(:))), 'slice.png');
%
%   Errors: a bad call is refused before any output is made, with a fixed
%   message such as 'Input 2 must be the same size as input 1.'. What may
%   surprise:
%     - single, integer and logical coordinates are refused with
%       'Input 1 must be a noncomplex double array.': the word that matters
%       is "double". Convert with double(X); SIMPLEX rounds to single itself.
%     - a scalar Y or Z is not expanded: write 0.5 + 0 * X, or
%       repmat(0.5, size(X)).
%     - one call takes at most 2147483647 samples, else 'Input 1 has too
%       many elements.'; cut larger fields into tiles ("help noise").
%
%   The reference follows: the inputs and outputs, the values to expect
%   (ranges, with the points of their extremes), tiling, other patterns,
%   non-finite input, memory and time, and more examples.
%
%   Inputs:
%     X        real full double array of any size, empty included: the x
%              coordinate of every sample.
%     Y, Z     optional real full double arrays with the rows and columns of
%              X (trailing dimensions fold into the columns); no scalar
%              expansion. A missing coordinate is 0 at every sample, so
%              SIMPLEX(X, Y) is 2-D noise in the plane z = 0 and SIMPLEX(X)
%              is 1-D noise along the x axis.
%
%   Output:
%     V        real double array of size R x C, with R = size(X, 1) and
%              C = numel(X) / R: V(i) is the noise at sample i, a
%              single-precision value widened exactly to double, so
%              double(single(V)) equals V. An X of size 2 x 3 x 4 gives a
%              2 x 12 V; reshape(V, size(X)) restores it.
%
%   Values to expect. |V| <= 0.98855 always: each of the four corners
%   adds 76 * max(0, 0.5 - |d|^2)^4 times (gradient . d), d the offset from
%   the corner, and gradient . d is at most the sum of the two largest
%   components of d; the largest such sum over a cell is 0.988544, and the
%   single-precision rounding adds less than 1e-6. The extremes of SIMPLEX
%   itself, from 4e7 samples uniform in [-1000, 1000)^3 and a local search
%   from the most extreme, with a point that gives each:
%     3-D  largest   0.988529 at (-66.166536439924, 272.49988639829, -880.33332015649)
%          smallest -0.988536 at (910.83311195168, 658.16679881567, -941.99991865963)
%     2-D  largest   0.988544 at (293.83311077703, 591.16692835665)
%          smallest -0.988544 at (-543.83328465330, -536.66640175935)
%     1-D  largest   0.988506 at -762.83365235132
%          smallest -0.988506 at -737.16629612266
%   Random samples (same 4e7 samples):
%          0.1 % to 99.9 % quantile   standard deviation
%     3-D  -0.961 to 0.961            0.388
%     2-D  -0.977 to 0.977            0.388
%     1-D  -0.988 to 0.988            0.427
%   The mean is 0. SIMPLEX spreads wider than GRADNOISE (standard
%   deviation 0.270): weigh them accordingly when mixing the two.
%
%   Zeros and flat runs: the lattice points, where the skewed coordinates
%   X + S, Y + S and Z + S with S = (X + Y + Z) / 3 are all whole numbers,
%   give about 9.5e-9 in magnitude, not exactly 0. Among integer points
%   only those whose coordinates sum to a multiple of 3, such as (0, 0, 0)
%   and (1, 2, 3), are lattice points; other integer points give values up
%   to 0.80 ((6, 6, -20) gives 0.8027). Along the x axis, SIMPLEX(X) is
%   exactly 0 on 6.5 % of the line, in flat runs; Y and Z off the lattice
%   and unequal, as in SIMPLEX(X, 0.3 + 0 * X, 0.7 + 0 * X), leave none.
%
%   Tiling: SIMPLEX does not repeat along the axes (the skew mixes them).
%   For a loop, sample a circle (the last example); for a picture that
%   tiles, NOISE_TILE blends shifted copies: noise_tile(@simplex, 256, 8).
%
%   Determinism: SIMPLEX is a pure function of its inputs, with no seed and
%   no state. The same coordinates give the same values, bit for bit, on
%   every call, run, machine and build (IEEE single and double arithmetic
%   in a fixed order, no fused multiply-add).
%
%   Another pattern: there is no seed; shift the coordinates instead, by a
%   different amount per pattern, as in the example of two patterns
%   below. The noise does not repeat, so shifts that differ by more than
%   the window's width give an unrelated pattern. Coordinates are rounded
%   to single precision, so keep |X + shift| small: below 1024 the
%   positions are resolved to 2^-13 (1.2e-4) units, at 1e5 only to 0.0078.
%   The shifted pattern is the unshifted one moved exactly when X + shift
%   is a single-precision number (X a multiple of 2^-13 and
%   |X + shift| < 1024, say).
%
%   Non-finite input: a NaN coordinate gives NaN. Otherwise an infinite
%   coordinate gives 0, as does a coordinate beyond the single-precision
%   range (about 3.4e38) or large enough that the skewed lattice position
%   reaches 2^31 in magnitude (for example 3e9).
%
%   Memory and time: in Octave the package's module (an oct-file) holds
%   little more than its output at its peak, 8 bytes per sample beyond the
%   inputs (a 4096 x 4096 grid: 0.13 GB); a MEX build holds its output about
%   twice, 16 bytes per sample (0.27 GB). It ran in about 5 ns per sample
%   here as an oct-file (about 12 ns as a MEX file) on large arrays. A
%   call cannot be interrupted with Ctrl-C until it returns: cut large jobs
%   into tiles of rows ("help noise" shows how, with the same bits as one
%   call).
%
%   Example: a fractal sum of four octaves on a 256 x 256 grid
%     [X, Y] = meshgrid(linspace(0, 8, 256));
%     V = zeros(size(X));
%     for k = 0:3
%       V = V + 0.5^k * simplex(2^k * X, 2^k * Y, (k + 0.5) + 0 * X);
%     end
%     imwrite((V - min(V(:))) / (max(V(:)) - min(V(:))), 'simplex.png');
%
%   Example: two unrelated patterns, the second shifted by 300 units
%     [X, Y] = meshgrid((0:127) / 32);
%     A = simplex(X, Y, 0.5 + 0 * X);
%     B = simplex(X + 300, Y + 300, 0.5 + 0 * X);
%
%   Example: a loop of 512 samples, 16 units around, that closes on itself
%     t = (0:511)' * (2 * pi / 512);
%     r = 16 / (2 * pi);
%     v = simplex(r * cos(t), r * sin(t), 0.5 + 0 * t);
%
%   See also GRADNOISE, CELLNOISE, NOISE_FRACTAL_SUM, NOISE_TILE, NOISE.

% Tests, run by Octave's "test simplex"; MATLAB reads them as comments.
%
%!shared sbits, bits
%! sbits = @(v) typecast (single (v(:)), "uint32");
%! ## Bit patterns as 32-bit halves: exact in assert on every Octave version.
%! bits = @(v) typecast (double (v(:)), "uint32");
%
% Known values: single-precision bit patterns.
%!test
%! table = {
%!   [12.25 -7.5 3.125],   0x3F33C0C4   % 0.70216012
%!   [0.1 0.2 0.3],        0x3F1D338D   % 0.61406785
%!   [0 0 0],              0x32233571   % 9.5e-9
%! };
%! for n = 1:rows (table)
%!   [p, expected] = table{n, :};
%!   v = simplex (p(1), p(2), p(3));
%!   assert (class (v), "double");
%!   assert (sbits (v), uint32 (expected));
%!   assert (double (single (v)), v);
%! end
%! p = cell2mat (table(:, 1));
%! assert (sbits (simplex (p(:, 1), p(:, 2), p(:, 3))), uint32 ([table{:, 2}]'));
%
% Coordinates are rounded to single precision first.
%!assert (bits (simplex (0.1, 0.2, 0.3)), bits (simplex (double (single (0.1)), 0.2, 0.3)))
%
% Missing coordinates are 0; trailing dimensions fold into the columns.
%!test
%! x = [0.3 -1.7 12.25];  y = [0.5 2.125 -3.75];
%! assert (bits (simplex (x)), bits (simplex (x, [0 0 0], [0 0 0])));
%! assert (bits (simplex (x, y)), bits (simplex (x, y, [0 0 0])));
%! assert (size (simplex (zeros (2, 3, 4))), [2 12]);
%! assert (size (simplex (zeros (3, 0))), [3 0]);
%
% NaN gives NaN; infinite or huge coordinates give 0.
%!assert (isnan (simplex ([NaN 0.5], [0.5 NaN], [0.5 Inf])))
%!assert (simplex ([Inf -Inf 3e9 1e39 -1e39 0.5], [0 0 0 0 0 Inf], [0 0 0 0 0 -Inf]), zeros (1, 6))
%
% The documented extremes: each point gives its value to the digits
% shown, within the documented bound.
%!test
%! table = {
%!   {-66.166536439924, 272.49988639829, -880.33332015649},  0.988529
%!   {910.83311195168, 658.16679881567, -941.99991865963},  -0.988536
%!   {293.83311077703, 591.16692835665},                     0.988544
%!   {-543.83328465330, -536.66640175935},                  -0.988544
%!   {-762.83365235132},                                     0.988506
%!   {-737.16629612266},                                    -0.988506
%! };
%! for n = 1:rows (table)
%!   [p, value] = table{n, :};
%!   v = simplex (p{:});
%!   assert (v, value, 5e-7);
%!   assert (abs (v) <= 0.98855);
%! end
%
% Lattice points give about 9.5e-9; other integer points do not.
%!test
%! [a, b, c] = ndgrid (-20:20);
%! v = simplex (a(:), b(:), c(:));
%! lattice = mod (a(:) + b(:) + c(:), 3) == 0;
%! assert (max (abs (v(lattice))) < 1e-8);
%! assert (max (abs (v(! lattice))), 0.8027, 5e-5);
%
% Flat runs along the x axis, none with Y and Z off the lattice.
%!test
%! x = (0:99999)' * (256 / 100000);
%! assert (mean (simplex (x) == 0), 0.065, 0.01);
%! assert (! any (simplex (x, 0.3 + 0 * x, 0.7 + 0 * x) == 0));
%
% The documented bound and spread hold over a spread of samples.
%!test
%! t = (1:100000)';
%! p = mod (t * [0.6180339887498949 0.7548776662466927 0.5698402909980532], 1) * 2000 - 1000;
%! v3 = simplex (p(:, 1), p(:, 2), p(:, 3));
%! v2 = simplex (p(:, 1), p(:, 2));
%! v1 = simplex (p(:, 1));
%! assert (all (abs ([v3; v2; v1]) <= 0.98855));
%! assert (std (v3), 0.388, 0.005);
%! assert (max (v3) > 0.8 && min (v3) < -0.8);
%! assert (abs (mean (v3)) < 0.01);
%
% The same coordinates give the same bits.
%!test
%! x = linspace (-50, 50, 10001);
%! assert (isequal (bits (simplex (x, x / 3, -x)), bits (simplex (x, x / 3, -x))));
%
%!error <Too few input arguments> simplex ()
%!error <Too many input arguments> simplex (1, 2, 3, 4)
%!error <Input 1 must be a noncomplex double array> simplex (int32 (1))
%!error <Input 2 must be a noncomplex double array> simplex (1, single (1))
%!error <Input 1 must be a full double array, not sparse> simplex (sparse (1))
%!error <Input 2 must be the same size as input 1> simplex ([1 2], 1)
%!error <Input 3 must be the same size as input 1> simplex ([1 2], [1 2], [1; 2])
%
% Demos, run by Octave's "demo simplex": each draws a picture.
%!demo
%! ## A slice of 3-D simplex noise at z = 0.5, 8 units across
%! [X, Y] = meshgrid (linspace (0, 8, 256));
%! imagesc (simplex (X, Y, 0.5 + 0 * X));
%! axis image off;  colormap (gray (256));
%! title ("simplex (X, Y, 0.5 + 0 * X)");
%!demo
%! ## Clouds: a fractal sum of six octaves, each twice as fine and half as strong
%! [X, Y] = meshgrid (linspace (0, 4, 256));
%! V = zeros (size (X));
%! for k = 0:5
%!   V += 0.5^k * simplex (2^k * X, 2^k * Y, (k + 0.5) + 0 * X);
%! end
%! imagesc (V);
%! axis image off;  colormap (gray (256));
%! title ("six octaves of simplex");
